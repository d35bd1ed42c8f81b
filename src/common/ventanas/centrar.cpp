/*
 * Moves a window so its centre meets the centre of its parent's visible top-level window, or else
 * its screen's available area; with neither, it stays where it is.
 */
#include "common/ventanas/centrar.h"

#include <QScreen>
#include <QWidget>

namespace rvx {

void CentrarFormulario(QWidget* ventana) {
    QRect marco;
    if (QWidget* p = ventana->parentWidget() ? ventana->parentWidget()->window() : nullptr; p && p->isVisible())
        marco = p->frameGeometry();
    else if (QScreen* s = ventana->screen())
        marco = s->availableGeometry();
    if (marco.isValid()) ventana->move(marco.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}

}  // namespace rvx
