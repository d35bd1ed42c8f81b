#pragma once
// Manejo de diálogos modales en las pruebas.
#include <QWidget>
#include <functional>
#include <type_traits>

namespace prueba {

namespace detalle {
void esperarVentana(std::function<QWidget*()> buscar, std::function<void(QWidget*)> accion);
QWidget* visibleDeTipo(const std::function<bool(QWidget*)>& esDelTipo);

template <class F>
struct ArgumentoDe;
template <class C, class R, class A>
struct ArgumentoDe<R (C::*)(A) const> {
    using tipo = std::remove_pointer_t<A>;
};
}  // namespace detalle

// Corre "accion" sobre la ventana modal en cuanto aparece (el exec() de quien la abrió no vuelve
// antes). El tipo del argumento de la acción dice qué se espera: QWidget* cualquier modal, QDialog*,
// QMessageBox*, QFileDialog*... Si una verificación falla dentro de la acción y la ventana queda
// abierta, se cierra igual para que la prueba no quede colgada.
template <class F>
void cuandoAparezca(F accion) {
    using T = typename detalle::ArgumentoDe<decltype(&F::operator())>::tipo;
    detalle::esperarVentana(
        [] { return detalle::visibleDeTipo([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }); },
        [accion](QWidget* w) { accion(static_cast<T*>(w)); });
}

}  // namespace prueba
