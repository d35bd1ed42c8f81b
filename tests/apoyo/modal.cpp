#include "apoyo/modal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace prueba {

void cuandoAparezca(std::function<void(QWidget*)> accion) {
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        t->stop();
        t->deleteLater();
        accion(modal);
    });
    t->start();
}

}  // namespace prueba
