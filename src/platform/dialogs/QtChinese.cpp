/*
 * Switches Qt's default locale and its own texts to Chinese and back. The installed translator
 * doubles as the mark that the switch is on, so repeated calls of either function do nothing.
 */
#include "platform/dialogs/QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace qtchinese_detail {

QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

QLocale &localeBefore()
{
    static QLocale locale;
    return locale;
}

} // namespace qtchinese_detail

bool InstallQtChinese()
{
    QPointer<QTranslator> &installed = qtchinese_detail::installed();
    if (installed)
        return true;
    // The earlier default must be saved before setDefault replaces it; both a failed load and
    // RemoveQtChinese restore it.
    qtchinese_detail::localeBefore() = QLocale();
    QLocale chinese(QLocale::Chinese, QLocale::China);
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(chinese);

    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        QLocale::setDefault(qtchinese_detail::localeBefore());
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

void RemoveQtChinese()
{
    QPointer<QTranslator> &installed = qtchinese_detail::installed();
    if (!installed)
        return;
    QCoreApplication::removeTranslator(installed);
    // Deleting the translator clears the QPointer, so InstallQtChinese can run again.
    delete installed.data();
    QLocale::setDefault(qtchinese_detail::localeBefore());
}
