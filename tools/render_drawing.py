#!/usr/bin/env python3
"""Renders a suite folder's drawing dtm.dxf to a PNG picture for the README.

    render_drawing.py FOLDER OUT.png [E,N,HALF_WIDTH]

The drawing is read and drawn by ezdxf's drawing add-on with matplotlib, on a
white background, in two panels: the whole drawing, and a detail where the
labels of the master curves can be read, centred on E, N and HALF_WIDTH
metres wide either side (by default the centre of the drawing, 45 m). The
drawing's layers keep their colours, except the triangulation faces, which
are drawn in light grey so that the contours stand out; master curves are
drawn thicker than auxiliary ones.

The break lines, the limit and the exclusion areas are not part of the
drawing; they are read from the folder's dtm.obg, dtm.arr and dtm.exc and
drawn over it, dashed, so that one can see how the surface follows them. (The
program moves each vertex of the limit and of the exclusion areas onto the
nearest point of the TIN, so its trimmed edge can lie a few metres from the
lines drawn here.)
"""

import io
import logging
import sys
from pathlib import Path

import ezdxf
import matplotlib
from ezdxf import colors

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf import bbox  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402
from PIL import Image  # noqa: E402

WIDTH_PX, HEIGHT_PX, DPI = 1200, 900, 100
FACE_COLOUR = "#d9d9d9"
# Line widths in points; the add-on draws nothing thinner than one pixel.
MASTER_WIDTH, AUX_WIDTH, FACE_WIDTH = 1.8, 0.7, 0.5
DETAIL_HALF_WIDTH = 45.0  # metres either side of the detail's centre
PALETTE_COLOURS = 48
NEAR_WHITE = 250  # palette entries this light are the background
# Where the two panels stand, as fractions of the picture: left, bottom, width, height.
WHOLE_BOX = (0.01, 0.2, 0.64, 0.74)
DETAIL_BOX = (0.665, 0.02, 0.325, 0.92)
OVERLAY = {  # file: (colour, what it is)
    "dtm.obg": ("#1f5fbf", "break line (dtm.obg)"),
    "dtm.arr": ("#2a8a2a", "limit (dtm.arr)"),
    "dtm.exc": ("#c0202a", "exclusion area (dtm.exc)"),
}


def numbers(path):
    """The values of a polyline exchange file, one a line; blank lines skipped."""
    text = path.read_bytes().decode("cp1252")
    return [float(line.split()[0]) for line in text.splitlines() if line.strip()]


def polylines(path):
    """dtm.obg and dtm.exc: records of a count n and n easting/northing pairs.
    dtm.arr: a count line, then pairs to the end of the file."""
    if not path.exists():
        return []
    values = numbers(path)
    if path.name == "dtm.arr":
        rest = values[1:]
        return [list(zip(rest[0::2], rest[1::2]))]
    lines, i = [], 0
    while i < len(values):
        n = int(values[i])
        pairs = values[i + 1 : i + 1 + 2 * n]
        lines.append(list(zip(pairs[0::2], pairs[1::2])))
        i += 1 + 2 * n
    return lines


class Styled(Frontend):
    """The drawing as it is, with the faces lighter and the master curves thicker."""

    def __init__(self, ctx, out, master_layer, face_layer):
        super().__init__(ctx, out)
        self.master_layer = master_layer.lower()
        self.face_layer = face_layer.lower()

    def override_properties(self, entity, properties):
        layer = entity.dxf.layer.lower()
        if layer == self.face_layer:
            properties.color = FACE_COLOUR
            properties.lineweight = FACE_WIDTH
        elif entity.dxftype() != "TEXT":
            master = layer == self.master_layer
            properties.lineweight = MASTER_WIDTH if master else AUX_WIDTH


def layer_names(doc):
    """The layers of the faces, the master curves and the auxiliary curves, told
    apart by the entities' extended data ("MESTRA" marks a master curve)."""
    face, master, aux = "Triangulacao", "Curvas_Mestras", "Curvas_Auxiliares"
    for e in doc.modelspace():
        if e.dxftype() == "3DFACE":
            face = e.dxf.layer
        elif e.dxftype() != "TEXT" and e.has_xdata("CURVAS"):
            if any(tag.value == "MESTRA" for tag in e.get_xdata("CURVAS")):
                master = e.dxf.layer
            else:
                aux = e.dxf.layer
    return face, master, aux


def layer_colour(doc, name):
    """The layer's colour as the drawing add-on shows it on white."""
    if name in doc.layers:
        return "#%02x%02x%02x" % colors.aci2rgb(abs(doc.layers.get(name).color))
    return "#000000"


def draw(ax, doc, face_layer, master_layer):
    ctx = RenderContext(doc)
    msp = doc.modelspace()
    properties = LayoutProperties.from_layout(msp)
    properties.set_colors(bg="#ffffff")
    backend = MatplotlibBackend(ax, adjust_figure=False)
    Styled(ctx, backend, master_layer, face_layer).draw_layout(
        msp, finalize=True, layout_properties=properties
    )


def overlay(ax, folder):
    for name, (colour, label) in OVERLAY.items():
        for k, line in enumerate(polylines(folder / name)):
            xs, ys = zip(*line)
            ax.plot(xs, ys, color=colour, linewidth=1.2, linestyle=(0, (4, 2)),
                    label=label if k == 0 else None, zorder=10**6)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: render_drawing.py FOLDER OUT.png [E,N,HALF_WIDTH]")
    folder, out = Path(sys.argv[1]), Path(sys.argv[2])
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    doc = ezdxf.readfile(folder / "dtm.dxf")
    face_layer, master_layer, aux_layer = layer_names(doc)
    extents = bbox.extents(doc.modelspace())

    fig = plt.figure(figsize=(WIDTH_PX / DPI, HEIGHT_PX / DPI), dpi=DPI, facecolor="white")
    whole = fig.add_axes(WHOLE_BOX, anchor="N")
    detail = fig.add_axes(DETAIL_BOX)
    for ax in (whole, detail):
        draw(ax, doc, face_layer, master_layer)
        overlay(ax, folder)
        ax.set_aspect("equal", adjustable="box" if ax is whole else "datalim")
        ax.set_xticks([])
        ax.set_yticks([])
        for side in ax.spines.values():
            side.set_linewidth(0.6)

    pad = 0.01 * (extents.extmax.x - extents.extmin.x)
    whole.set_xlim(extents.extmin.x - pad, extents.extmax.x + pad)
    whole.set_ylim(extents.extmin.y - pad, extents.extmax.y + pad)
    whole.set_title("the whole drawing", fontsize=11)

    if len(sys.argv) == 4:
        cx, cy, half_width = (float(v) for v in sys.argv[3].split(","))
    else:
        cx = (extents.extmin.x + extents.extmax.x) / 2
        cy = (extents.extmin.y + extents.extmax.y) / 2
        half_width = DETAIL_HALF_WIDTH
    half_height = half_width * (DETAIL_BOX[3] * HEIGHT_PX) / (DETAIL_BOX[2] * WIDTH_PX)
    detail.set_xlim(cx - half_width, cx + half_width)
    detail.set_ylim(cy - half_height, cy + half_height)
    detail.set_title("detail (the frame on the left)", fontsize=11)
    whole.add_patch(plt.Rectangle((cx - half_width, cy - half_height),
                                  2 * half_width, 2 * half_height,
                                  fill=False, edgecolor="black", linewidth=0.8, zorder=10**6))

    handles, labels = [], []
    for layer, width, what in ((master_layer, MASTER_WIDTH, "master curves"),
                              (aux_layer, AUX_WIDTH, "auxiliary curves")):
        handles.append(plt.Line2D([], [], color=layer_colour(doc, layer), linewidth=width))
        labels.append(f"{what} ({layer})")
    handles.append(plt.Line2D([], [], color=FACE_COLOUR, linewidth=1.0))
    labels.append(f"triangulation faces ({face_layer})")
    more_handles, more_labels = whole.get_legend_handles_labels()
    whole.apply_aspect()  # the panel shrinks to the drawing's shape; the legend goes under it
    fig.legend(handles + more_handles, labels + more_labels, loc="upper left",
               bbox_to_anchor=(WHOLE_BOX[0], whole.get_position().y0 - 0.01), ncol=2,
               frameon=False, fontsize=10)
    picture = io.BytesIO()
    fig.savefig(picture, dpi=DPI, facecolor="white", format="png")
    # A palette of a few dozen colours keeps the file small; the drawing has
    # fewer colours than that, the rest are the shades of anti-aliasing.
    image = Image.open(picture).convert("RGB").quantize(
        colors=PALETTE_COLOURS, method=Image.Quantize.FASTOCTREE)
    palette = image.getpalette()
    for i in range(0, len(palette), 3):  # the background's entry back to pure white
        if min(palette[i : i + 3]) >= NEAR_WHITE:
            palette[i : i + 3] = [255, 255, 255]
    image.putpalette(palette)
    image.save(out, optimize=True)


if __name__ == "__main__":
    main()
