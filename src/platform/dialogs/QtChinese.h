#pragma once

// Qt's own texts (standard buttons, file dialogs, input boxes, context menus of text boxes,
// calendar names) in Chinese, whatever the desktop's language: loads the zh_CN translation of
// the Qt base module into the application and makes Chinese (China) the default locale, with
// numbers written without group separators as before. Call once the application exists.
// False when the translation file is missing (Debian package qt6-translations-l10n); Qt's
// texts then stay English.
bool InstallQtChinese();

// Takes back what InstallQtChinese installed.
void RemoveQtChinese();
