#!/usr/bin/env python3
"""Renders the contours of a GIS file written by dtm-batch --gis to a PNG,
as a GIS shows a contour layer styled by its attributes.

    render_gis.py CONTOURS.gpkg OUT.png

The file is read with GDAL's own reader (any format dtm-batch writes); each
line is drawn in a colour ramp on its elev field, master curves (the master
field) thicker, closed curves as they are, in the layer's coordinates with
the coordinate system's name, when the file claims one, in the title.
"""
import sys

import matplotlib
import numpy as np
from osgeo import ogr

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402


def main(source, out):
    ogr.UseExceptions()
    data = ogr.Open(source)  # kept: its layer lives only as long as it does
    layer = data.GetLayer(0)
    lines, elevations, widths = [], [], []
    for feature in layer:
        points = np.array(feature.GetGeometryRef().GetPoints())[:, :2]
        lines.append(points)
        elevations.append(feature.GetField("elev"))
        widths.append(1.1 if feature.GetField("master") else 0.35)
    srs = layer.GetSpatialRef()
    fig, ax = plt.subplots(figsize=(9, 7), dpi=90)
    ramp = LineCollection(lines, array=np.array(elevations), cmap="viridis",
                          linewidths=widths)
    ax.add_collection(ramp)
    ax.autoscale()
    ax.set_aspect("equal")
    ax.ticklabel_format(useOffset=False, style="plain")
    ax.set_xlabel("E (m)")
    ax.set_ylabel("N (m)")
    ax.set_title(f"{layer.GetName()}: {len(lines)} contours" +
                 (f", {srs.GetName()}" if srs else ""))
    fig.colorbar(ramp, ax=ax, label="elev (m)", shrink=0.8)
    fig.tight_layout()
    fig.savefig(out)


if __name__ == "__main__":
    main(*sys.argv[1:3])
