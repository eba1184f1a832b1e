#pragma once
// Qt's own texts in Chinese: the colour dialog ("基本颜色", "拾取屏幕颜色"), the standard
// buttons ("确定", "取消") and the editing menus, from Qt's translations (Debian's
// qt6-translations-l10n, qtbase_zh_CN.qm in Qt's translations folder).

class QCoreApplication;

namespace kivola {

// Loads qtbase_zh_CN.qm from QLibraryInfo's translations path into app. Returns whether it
// was found; without it Qt's texts stay English and nothing else changes.
bool InstallQtChineseTranslations(QCoreApplication& app);

} // namespace kivola
