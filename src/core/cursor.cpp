/*
 * Shows and clears the wait pointer only when the running application is a GUI one; clearing
 * removes every stacked override, not just one.
 */
#include "core/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace rvx {
void cursorEspera() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}
void cursorNormal() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
}  // namespace rvx
