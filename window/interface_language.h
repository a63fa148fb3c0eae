// The language chosen in brevik.ini, for the program's own texts and the
// toolkit's (message box buttons, the file dialog): both follow it together.
#pragma once

#include "run/language.h"

#include <QTranslator>

namespace dtm {

class InterfaceLanguage {
public:
    // Installs the translations for `language` into the application; they
    // stay in force until this object is destroyed. Portuguese is the
    // program's own language, so only the toolkit's texts are loaded for it.
    explicit InterfaceLanguage(Language language);
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

private:
    QTranslator program_;
    QTranslator toolkit_;
};

} // namespace dtm
