#include "apoyo/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace prueba::detalle {

// La ventana modal activa si es del tipo pedido; si no, una ventana de ese tipo a la vista (una caja
// de mensaje puede estar a la vista antes de quedar como la modal activa).
QWidget* visibleDeTipo(const std::function<bool(QWidget*)>& esDelTipo) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && esDelTipo(modal)) return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal() && esDelTipo(w)) return w;
    return nullptr;
}

void esperarVentana(std::function<QWidget*()> buscar, std::function<void(QWidget*)> accion) {
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t, buscar, accion] {
        const QPointer<QWidget> w = buscar();
        if (!w) return;
        t->stop();
        t->deleteLater();
        accion(w);
        if (w && w->isVisible() && QTest::currentTestFailed()) {
            if (auto* d = qobject_cast<QDialog*>(w.data())) d->done(-1);
            else w->close();
        }
    });
    t->start();
}

}  // namespace prueba::detalle
