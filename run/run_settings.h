// The settings of one run: the main window read once, when "Calcular" starts
// the run, into plain validated values. The steps of the run take what they
// use from here; none of them reads a control.
#pragma once

#include "base/error.h"
#include "dxf/contour_writers.h"

#include <string>

namespace dtm {

struct FormState;

struct RunSettings {
    // "Modelo Digital"
    std::string TriangulationLayer; // Edit8
    std::string TriangulationColor; // Edit9, as typed; the drawing carries none
    double MaxDistance = 0;         // Edit7, metres: longer triangle sides go
    double MinAngle = 0;            // Edit10, degrees: sharper border triangles go
    bool EliminateBorders = false;  // cbeb
    bool SimplifyCurves = false;    // dxcbSimpCurvas
    double SimplifyTolerance = 0;   // sePrecision, drawing units

    // Master and auxiliary curves
    long double MasterInterval = 0; // Edit1, > 0
    std::string MasterLayer;        // Edit3
    std::string MasterColor;        // Edit5, as typed
    long double AuxInterval = 0;    // Edit2, > 0
    std::string AuxLayer;           // Edit4
    std::string AuxColor;           // Edit6, as typed

    // Labels and curve shape
    std::string TextSize;                      // cbb text
    bool LabelMasterCurves = false;            // cb1
    bool Curves3D = false;                     // cb3d
    CurveKind CurveMode = CurveKind::Polyline; // rg1
    int SmoothingDegree = 4;                   // s1, truncated and held within 1 to 6

    // "PROCESSAR"
    bool UseBreakLines = false;       // ccb1
    bool UseExclusionAreas = false;   // ccb2
    bool UseLimit = false;            // ccai
    bool UseLinhasQuebra = false;     // ccb3
    bool DrawToCad = false;           // dx1
    bool ExportModel = false;         // dx2
    bool SkipModelDrawing = false;    // dx10
    bool DrawFaces = false;           // cb3
    bool DrawTriangleNumbers = false; // cbdesnuntri
};

// A number setting that is not a number, or an interval that is not positive.
// The message names the field and quotes its text, in the program's words.
class SettingRefused : public Error {
public:
    using Error::Error;
};

// Reads the form. Throws SettingRefused for the first bad number, in the
// order maximum distance, minimum angle, master interval, auxiliary interval.
RunSettings ReadRunSettings(const FormState& form);

} // namespace dtm
