// Contours for GIS: the drawn curves written through GDAL's vector library.
//
// One feature per curve: a 3D line string, every vertex at the curve's
// elevation, in the survey's own coordinates, with the fields elev (real),
// master and closed (booleans; 0/1 where the format has none) and layer (the
// drawing's layer name). The format is the one GDAL maps the file's
// extension to (.gpkg, .shp, .geojson, ...); the layer is named after the
// file. The coordinate system is claimed only when one is given.
//
// The file is made in a temporary folder beside it, and moved into place by
// commit(): a run that fails or is cancelled leaves nothing, and a Shapefile's
// companions (.shx, .dbf, .prj, ...) are replaced as one set.
#pragma once

#include "dxf/drawn_curves.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace dtm {

// What the command line asked for, checked: GDAL's driver for the file's
// extension, and the coordinate system as GDAL understood it (WKT).
struct GisTarget {
    std::filesystem::path file;
    std::string driver;
    std::optional<std::string> srsWkt;
};

// The file's format and the coordinate system (any text GDAL's
// SetFromUserInput takes, such as "EPSG:31983"). Throws Error when the
// extension names no vector format GDAL writes, or GDAL refuses the system.
GisTarget CheckGisTarget(const std::filesystem::path& file, const std::optional<std::string>& srs);

class GisContours : public DrawnCurveSink {
public:
    // Creates the layer in a temporary folder beside the file. Throws IoError
    // when the folder cannot be written.
    explicit GisContours(const GisTarget& target);
    // Without commit(), removes everything it made.
    ~GisContours() override;
    GisContours(const GisContours&) = delete;
    GisContours& operator=(const GisContours&) = delete;

    // Throws IoError when GDAL fails to write the feature.
    void curve(const ContourLevel& level, const std::vector<Vec2>& points, bool closed) override;

    // Finishes the file and moves it (every file of its set) into place.
    // Throws IoError.
    void commit();

    std::int64_t features() const { return features_; }
    const std::filesystem::path& file() const { return target_.file; }

private:
    struct Dataset;
    GisTarget target_;
    std::filesystem::path temporaryFolder_;
    std::unique_ptr<Dataset> dataset_;
    std::int64_t features_ = 0;
};

} // namespace dtm
