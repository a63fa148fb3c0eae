/*
 * Writes curves as features of a single GDAL layer inside a temporary folder, then moves the
 * finished files to their destination. CheckGisTarget() yields the driver name and coordinate
 * system that the constructor opens the dataset with. From then on curve() adds features to it,
 * and commit() ends the transaction, closes the dataset and moves the files, in that order. GDAL
 * keeps its last error as shared state, so it is reset ahead of the writing steps whose message
 * may be quoted.
 */
#include "gis/gis_contours.h"

#include "base/error.h"
#include "base/text_file.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <system_error>

namespace dtm {
namespace {

// The files a Shapefile may be made of: an old one's .prj or index must not
// outlive it beside the new set.
const char* const kShapefileParts[] = {".shp", ".shx", ".dbf", ".prj", ".cpg",
                                       ".qix", ".sbn", ".sbx", ".qpj"};

std::string lowerCase(std::string text)
{
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the inner cast.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// GDAL reports through its own handler, which would print to stderr: its
// last message is quoted in ours instead.
void startGdal()
{
    // Both CheckGisTarget() and the constructor call this, so the flag keeps the drivers from
    // being registered twice.
    static std::once_flag once;
    std::call_once(once, [] {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        GDALAllRegister();
    });
}

Message gdalReason()
{
    // Copied at once, because a later GDAL error overwrites the buffer; with no message at all,
    // the text falls back to "GDAL".
    const std::string said = CPLGetLastErrorMsg();
    return Message::data(said.empty() ? "GDAL" : QuotedText(said));
}

// The first vector driver, in GDAL's order, that creates files with this
// extension; "" when none does.
std::string driverFor(const std::string& extension)
{
    GDALDriverManager* drivers = GetGDALDriverManager();
    for (int i = 0; i < drivers->GetDriverCount(); ++i) {
        GDALDriver* driver = drivers->GetDriver(i);
        if (!driver->GetMetadataItem(GDAL_DCAP_VECTOR) ||
            !driver->GetMetadataItem(GDAL_DCAP_CREATE))
            continue;
        // The plural item lists several extensions separated by spaces; the single one is only the
        // fallback.
        const char* listed = driver->GetMetadataItem(GDAL_DMD_EXTENSIONS);
        if (!listed)
            listed = driver->GetMetadataItem(GDAL_DMD_EXTENSION);
        if (!listed)
            continue;
        // The spaces around both texts force whole-word matches: "json" is not found inside
        // "geojson".
        const std::string all = " " + lowerCase(listed) + " ";
        if (all.find(" " + extension + " ") != std::string::npos)
            return driver->GetDescription();
    }
    return {};
}

} // namespace

// Owns the open dataset. The layer belongs to GDAL's dataset and ends with it, so it is never
// freed on its own.
struct GisContours::Dataset {
    GDALDataset* data = nullptr;
    OGRLayer* layer = nullptr;
    int elev = 0, master = 0, layerName = 0, closed = 0; // field indices
    ~Dataset() { close(); }
    // GDAL finishes writing as the dataset closes; false when that failed.
    bool close()
    {
        // A repeated close reports success, which lets the destructor run after commit() has
        // already closed.
        if (!data)
            return true;
        // The result is read from the error state, so an earlier error must be wiped first.
        // Warnings rank below CE_Failure and do not count.
        CPLErrorReset();
        GDALClose(data);
        data = nullptr;
        return CPLGetLastErrorType() < CE_Failure;
    }
};

GisTarget CheckGisTarget(const std::filesystem::path& file, const std::optional<std::string>& srs)
{
    startGdal();
    GisTarget target{file, {}, {}};
    const std::string extension = lowerCase(file.extension().string());
    // extension() keeps its dot, so a size of 1 is a lone dot and names no format; "Map.SHP" is
    // looked up as "shp".
    if (extension.size() > 1)
        target.driver = driverFor(extension.substr(1));
    if (target.driver.empty())
        throw Error(Message("--gis: a extensão de %s não é de um formato vetorial que o GDAL "
                            "grave (.gpkg, .shp, .geojson, ...).",
                            {Message::data(displayName(file))}));
    if (srs) {
        OGRSpatialReference reference;
        CPLErrorReset();
        char* wkt = nullptr;
        // The order matters: an empty text is refused without asking GDAL, and WKT is exported
        // only from a reference that was understood.
        if (srs->empty() || reference.SetFromUserInput(srs->c_str()) != OGRERR_NONE ||
            reference.exportToWkt(&wkt) != OGRERR_NONE)
            throw Error(Message("--srs: o GDAL não reconhece o sistema de coordenadas %s (%s).",
                                {Message::data(QuotedText(*srs)), gdalReason()}));
        target.srsWkt = wkt;
        CPLFree(wkt);
    }
    return target;
}

GisContours::GisContours(const GisTarget& target) : target_(target)
{
    startGdal();
    const std::string shown = displayName(target.file);
    // A bare file name has an empty parent, so the current folder stands in for it.
    const std::filesystem::path folder =
        target.file.has_parent_path() ? target.file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    // Found now rather than when the file would take its place, after the run.
    if (std::filesystem::is_directory(target.file, error))
        throw IoError::fileFailure(
            shown, Message("não foi possível gravar o arquivo (%s).", {Message("é uma pasta")}));
    // A folder of our own, new, beside the file: the rename into place stays
    // on one disk, and nothing found there can be a planted link.
    for (int attempt = 0;; ++attempt) {
        // For map.gpkg the names run from ".map.gpkg.tmp0" to ".map.gpkg.tmp99". create_directory
        // returns false without an error when the name is taken, which leads to the next number; a
        // real error ends the search at once.
        temporaryFolder_ =
            folder / ("." + target.file.filename().string() + ".tmp" + std::to_string(attempt));
        if (std::filesystem::create_directory(temporaryFolder_, error))
            break;
        if (error || attempt == 99) {
            temporaryFolder_.clear();
            throw IoError::fileFailure(
                shown, Message("não foi possível criar o arquivo (%s).",
                               {error ? systemReason(error) : systemReason(EEXIST)}));
        }
    }
    // A constructor that throws gets no destructor call, so the catch block has to close the
    // dataset and remove the folder itself.
    try {
        dataset_ = std::make_unique<Dataset>();
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(target.driver.c_str());
        // The file already bears its final name here, so companions named after it can be moved
        // without renaming.
        const std::filesystem::path inside = temporaryFolder_ / target.file.filename();
        CPLErrorReset();
        // Zero sizes, zero bands and GDT_Unknown are how GDAL's Create is asked for a vector
        // dataset.
        dataset_->data = driver->Create(inside.string().c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        OGRSpatialReference reference;
        if (target.srsWkt) {
            reference.importFromWkt(target.srsWkt->c_str());
            // EPSG:4326, for one, puts latitude first; without this, x and y could be taken as
            // swapped.
            reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER); // x east, y north
        }
        // A text table (CSV) keeps the lines only when asked to, as WKT.
        const char* layerOptions = driver->GetMetadataItem(GDAL_DS_LAYER_CREATIONOPTIONLIST);
        char** options = nullptr;
        if (layerOptions && std::string(layerOptions).find("AS_WKT") != std::string::npos)
            options = CSLSetNameValue(options, "GEOMETRY", "AS_WKT");
        // If Create failed, the layer stays null too, so the one check below catches both
        // failures.
        if (dataset_->data)
            dataset_->layer = dataset_->data->CreateLayer(target.file.stem().string().c_str(),
                                                          target.srsWkt ? &reference : nullptr,
                                                          wkbLineString25D, options);
        // Freed before that check, so the throw does not leak the list; a null list is accepted.
        CSLDestroy(options);
        if (!dataset_->layer)
            throw IoError::fileFailure(
                shown, Message("o GDAL não pôde criar o arquivo (%s).", {gdalReason()}));
        const auto field = [&](const char* name, OGRFieldType type, OGRFieldSubType subtype) {
            OGRFieldDefn definition(name, type);
            definition.SetSubType(subtype);
            if (dataset_->layer->CreateField(&definition) != OGRERR_NONE)
                throw IoError::fileFailure(
                    shown, Message("o GDAL não pôde criar o arquivo (%s).", {gdalReason()}));
            // Asked from the layer rather than counted, since a driver may add fields of its own.
            return dataset_->layer->GetLayerDefn()->GetFieldIndex(name);
        };
        dataset_->elev = field("elev", OFTReal, OFSTNone);
        dataset_->master = field("master", OFTInteger, OFSTBoolean);
        dataset_->layerName = field("layer", OFTString, OFSTNone);
        dataset_->closed = field("closed", OFTInteger, OFSTBoolean);
        // One transaction for the whole file where the format has them: a
        // GeoPackage would otherwise commit every feature on its own.
        if (dataset_->data->TestCapability(ODsCTransactions))
            dataset_->data->StartTransaction();
    } catch (...) {
        // Closed before the folder goes, as some systems refuse to delete open files.
        dataset_.reset();
        std::filesystem::remove_all(temporaryFolder_, error);
        throw;
    }
}

GisContours::~GisContours()
{
    dataset_.reset();
    // This also runs after a successful commit(), where it removes the folder whose files have
    // moved out.
    if (!temporaryFolder_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(temporaryFolder_, error);
    }
}

void GisContours::curve(const ContourLevel& level, const std::vector<Vec2>& points, bool closed)
{
    const auto elevation = static_cast<double>(level.elevation);
    OGRLineString line;
    // Sizes the line once; false skips zeroing the points, which the loop sets one by one.
    line.setNumPoints(static_cast<int>(points.size()), false);
    for (std::size_t i = 0; i < points.size(); ++i)
        line.setPoint(static_cast<int>(i), points[i].x, points[i].y, elevation);
    OGRFeature feature(dataset_->layer->GetLayerDefn());
    feature.SetField(dataset_->elev, elevation);
    feature.SetField(dataset_->master, level.master ? 1 : 0);
    feature.SetField(dataset_->layerName, level.layer.c_str());
    feature.SetField(dataset_->closed, closed ? 1 : 0);
    // SetGeometry stores a copy, so the local line may end with this call.
    feature.SetGeometry(&line);
    CPLErrorReset();
    if (dataset_->layer->CreateFeature(&feature) != OGRERR_NONE)
        throw IoError::fileFailure(displayName(target_.file),
                                   Message("erro de gravação (%s).", {gdalReason()}));
    ++features_;
}

void GisContours::commit()
{
    const std::string shown = displayName(target_.file);
    CPLErrorReset();
    // Has to come before the close, while the dataset can still report a failed commit. Formats
    // without transactions skip it, as they did in the constructor.
    if (dataset_->data->TestCapability(ODsCTransactions) &&
        dataset_->data->CommitTransaction() != OGRERR_NONE)
        throw IoError::fileFailure(shown, Message("erro de gravação (%s).", {gdalReason()}));
    // Closing is what completes the files, so nothing may be listed or moved until it has
    // succeeded.
    if (!dataset_->close())
        throw IoError::fileFailure(shown, Message("erro de gravação (%s).", {gdalReason()}));

    // The names are gathered first so that the folder does not change while it is being iterated.
    std::set<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(temporaryFolder_))
        made.insert(entry.path().filename().string());
    // May be empty for a bare file name; joining then yields just the name, relative to the
    // current folder.
    const std::filesystem::path folder = target_.file.parent_path();
    if (target_.driver == "ESRI Shapefile") {
        for (const char* part : kShapefileParts) {
            std::filesystem::path old = target_.file;
            old.replace_extension(part);
            // Parts made in this run are left for the move to replace. Without a coordinate system
            // no .prj is made, for example, so an old one is deleted here.
            if (!made.count(old.filename().string())) {
                std::error_code error;
                std::filesystem::remove(old, error);
            }
        }
    }
    for (const std::string& name : made)
        if (std::optional<Message> reason = replaceFile(temporaryFolder_ / name, folder / name))
            throw IoError::fileFailure(
                displayName(folder / name),
                Message("não foi possível gravar o arquivo (%s).", {*reason}));
}

} // namespace dtm
