#pragma once
// Los controles de una ventana bajo prueba, por su nombre, y el foco.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace prueba {

// El control hijo con ese nombre; si falta, la prueba termina diciendo cuál.
template <class T>
T* control(const QWidget* ventana, const char* nombre) {
    T* w = ventana->findChild<T*>(QString::fromLatin1(nombre));
    if (!w) qFatal("falta el control %s", nombre);
    return w;
}

// Nombre del control con el foco ("" si no hay ninguno).
inline QString foco() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// Enter en el control con el foco.
inline void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

}  // namespace prueba
