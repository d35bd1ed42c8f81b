#pragma once
// Los controles de una ventana por su objectName, como los nombra la ventana; uno que falta se
// avisa con su nombre (y la prueba cae en el primer uso).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QtGlobal>

namespace prueba {

template <class T = QWidget>
T* hijo(const QObject* ventana, const QString& nombre) {
    T* w = ventana->findChild<T*>(nombre);
    if (!w) qWarning("no está %s", qPrintable(nombre));
    return w;
}
inline QLineEdit* campo(const QObject* ventana, const QString& nombre) { return hijo<QLineEdit>(ventana, nombre); }
inline QLabel* etiqueta(const QObject* ventana, const QString& nombre) { return hijo<QLabel>(ventana, nombre); }
inline QPushButton* boton(const QObject* ventana, const QString& nombre) { return hijo<QPushButton>(ventana, nombre); }

}  // namespace prueba
