#pragma once
// El pedido del selector de contribuyentes en los diálogos que lo tienen: Ctrl+C en cualquier control
// o el botón izquierdo apretado sobre el botón "..." (que no toma el foco). Para el filtro de eventos
// del diálogo.
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace rvx {

inline bool PideSelector(const QObject* objeto, QEvent* evento, const QObject* botonSelector) {
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        return tecla->modifiers() == Qt::ControlModifier && tecla->key() == Qt::Key_C;
    }
    return evento->type() == QEvent::MouseButtonPress && objeto == botonSelector &&
           static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
}

}  // namespace rvx
