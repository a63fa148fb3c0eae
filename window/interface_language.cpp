#include "window/interface_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace dtm {
namespace {

QLocale localeOf(Language language)
{
    switch (language) {
    case Language::Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case Language::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case Language::Portuguese:
        break;
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

InterfaceLanguage::InterfaceLanguage(Language language)
{
    // Without the toolkit's file (not installed) its texts stay English; the
    // program's own texts are compiled in and always load.
    if (toolkit_.load(localeOf(language), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit_);
    if (language != Language::Portuguese &&
        program_.load(language == Language::Spanish ? ":/i18n/dtm_es.qm" : ":/i18n/dtm_en.qm"))
        QCoreApplication::installTranslator(&program_);
}

InterfaceLanguage::~InterfaceLanguage()
{
    QCoreApplication::removeTranslator(&program_);
    QCoreApplication::removeTranslator(&toolkit_);
}

} // namespace dtm
