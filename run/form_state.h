// The main window as data.
//
// One field per control of the main window, named as the control, holding what
// the stages use of it. The engine reads it when a stage starts and writes to
// it as the stages change the window; the window shows it and writes user
// edits back at once; dtm-batch and the tests hold one without any window.
// Texts are UTF-8. Defaults are the window's design-time defaults.
#pragma once

#include <string>
#include <vector>

namespace dtm {

struct TControl {
    bool Visible = true;
    bool Enabled = true;
};

struct TLabel : TControl {
    std::string Caption;
};

struct TEdit : TControl {
    std::string Text;
    // The file and line Text was read from, so that a bad value can be found
    // there; no file once the user has typed in the edit.
    std::string Origin;
    long OriginLine = 0;
};

struct TCheckBox : TControl {
    std::string Caption;
    bool Checked = false;
};

struct TButton : TControl {
    std::string Caption;
};

struct TGroupBox : TControl {
    std::string Caption;
};

struct TComboBox : TControl {
    std::vector<std::string> Items;
    int ItemIndex = -1;
    std::string Text() const;
};

struct TRadioGroup : TControl {
    std::string Caption;
    std::vector<std::string> Items;
    int ItemIndex = -1;
};

struct TSpinEdit : TControl {
    double Value = 0;
    double MinValue = 0;
    double MaxValue = 0;
    double Increment = 1;
    int Decimals = 0;
};

struct TListBox : TControl {
    std::vector<std::string> Items;
};

struct TProgressBar : TControl {
    int Min = 0;
    int Max = 100;
    int Position = 0;
};

struct TStatusBar : TControl {
    std::string SimpleText;
    std::string Notice; // beside the stage texts, which would cover it
};

struct TFileDialog {
    std::string Filter;
    std::string DefaultExt;
};

struct TTimer {
    bool Enabled = false;
    int Interval = 0; // milliseconds
};

// The label sizes of the text-size box, in order.
extern const std::vector<std::string> kTextSizeItems;

struct FormState {
    FormState();

    std::string Caption;

    TLabel Label3;

    // "Modelo Digital"
    TGroupBox GroupBox3;
    TLabel Label5;            // number of points
    TEdit Edit8;              // TriangulationLayer
    TEdit Edit9;              // TriangulationColor
    TEdit Edit7;              // longest triangle side kept
    TLabel Label15;           // caption of Edit10
    TEdit Edit10;             // smallest border angle
    TCheckBox cbeb;           // EliminateBorders
    TCheckBox cbtc0;          // SkipZeroElevation
    TButton Button4;          // "Simplificar Curvas"
    TCheckBox dxcbSimpCurvas; // SimplifyCurves
    TSpinEdit sePrecision;    // SimplifyTolerance

    // "Curvas Mestras"
    TGroupBox GroupBox1;
    TEdit Edit1; // MasterInterval
    TEdit Edit3; // MasterLayer
    TEdit Edit5; // MasterColor

    // "Curvas Auxiliares"
    TGroupBox GroupBox2;
    TEdit Edit2; // AuxInterval
    TEdit Edit4; // AuxLayer
    TEdit Edit6; // AuxColor

    // Labels
    TGroupBox GroupBox4;
    TComboBox cbb;   // TextSize
    TLabel Label16;  // drawing scale
    TCheckBox cb1;   // LabelMasterCurves
    TCheckBox cb3d;  // Curves3D
    TRadioGroup rg1; // SegmentKind
    TSpinEdit s1;    // SmoothingDegree

    TGroupBox GroupBox5;
    TListBox ListBox1; // break-line layers
    TGroupBox GroupBox8;
    TListBox ListBox2; // exclusion-area layers

    // "PROCESSAR"
    TGroupBox GroupBox7;
    TLabel Label17;        // LayerCount
    TLabel Label18;        // exclusion count
    TLabel Label19;        // limit state
    TCheckBox ccb1;        // UseBreakLines
    TCheckBox ccb2;        // UseExclusionAreas
    TCheckBox ccai;        // UseLimit
    TCheckBox ccb3;        // UseLinhasQuebra
    TCheckBox dx1;         // DrawToCad
    TCheckBox dx2;         // ExportModel
    TCheckBox dx10;        // SkipModelDrawing
    TCheckBox cb3;         // DrawFaces
    TCheckBox cbdesnuntri; // DrawTriangleNumbers

    TProgressBar pb2;
    TButton Button2;   // "Calcular"
    TButton Button1;   // "Cancelar"
    TButton dxButton2; // "Histórico"
    TButton dxButton1; // "Visualizar", never shown
    TButton Button3;
    TStatusBar sb1;
    TFileDialog od1;
    TFileDialog sd1;
    TTimer Timer2;
};

// The click handlers that only couple controls to each other.
void cbebClick(FormState& form);
void dx1Click(FormState& form);
void dx2Click(FormState& form);

} // namespace dtm
