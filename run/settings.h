// The settings file dtm.cfg: the user's choices in the main window, kept from
// one calculation to the next. 18 lines, CR LF, code page 1252:
//
//   1 Edit8  triangulation layer       10 Edit10 minimum angle
//   2 Edit9  triangulation colour      11 cbb    text size ("2mm" if unknown)
//   3 Edit1  master interval           12 cb1    label master curves  "1"/"0"
//   4 Edit3  master layer              13 cb3    draw faces           "1"/"0"
//   5 Edit5  master colour             14 cb3d   3D curves            "1"/"0"
//   6 Edit2  auxiliary interval        15 cbtc0  skip elevation 0     "1"/"0"
//   7 Edit4  auxiliary layer           16 cbeb   eliminate borders    "1"/"0"
//   8 Edit6  auxiliary colour          17 rg1    segment kind 0..2
//   9 Edit7  maximum distance          18 s1     smoothing degree 1..6
#pragma once

namespace dtm {

class Program;

// Puts the saved settings into the form state. A short or damaged file
// restores what it can: missing lines read as empty; lines 17 and 18 are
// read in turn until one is missing or no integer, and an integer out of
// range leaves its control as it was. Throws IoError only when the file
// exists but cannot be read.
void RestoreSettings(Program& program);

// Writes the 18 lines from the form state, whole (temporary file, then
// rename). Throws IoError.
void SaveSettings(const Program& program);

} // namespace dtm
