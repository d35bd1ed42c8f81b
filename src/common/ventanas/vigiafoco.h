#pragma once
// La entrada y la salida de los campos, una sola forma para diálogos y bloques compartidos.
// Mira los pasos del foco de un control a otro de la ventana y avisa:
//  - entrar(campo): el foco llega a un control del ámbito desde otro control de la ventana, o por
//    primera vez. Volver de un mensaje o de un selector que se abrió encima no es entrar otra vez.
//  - salir(campo, destino): el foco deja un control del ámbito por otro de la misma ventana. Un
//    mensaje o un selector que se abre encima no es salir; pasar a un control marcado con
//    MarcarSalida ("Salir", "Ayuda") tampoco: el usuario se va o pide ayuda sin que se lo controle.
// Lo que hagan entrar y salir (mensajes, selectores, llevar el foco a otro campo) no provoca otras
// entradas ni salidas en ninguna parte del programa.
// Con "seleccionar", al entrar a un campo de texto se selecciona todo lo escrito, salvo en los
// marcados con sinSeleccionar (los que lo hacen por su cuenta). Un bloque dentro de un diálogo no
// selecciona: ya lo hace el diálogo.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace rvx {

class VigiaFoco : public QObject {
    Q_OBJECT
public:
    using Entrada = std::function<void(QWidget* campo)>;
    using Salida = std::function<void(QWidget* campo, QWidget* destino)>;

    // Queda como hijo del ámbito y se destruye con él.
    VigiaFoco(QWidget* ambito, Entrada entrar, Salida salir, bool seleccionar = true);
    ~VigiaFoco() override;

    // Pasar a este control no es salir del campo anterior, para ningún vigía.
    static void MarcarSalida(QWidget* control);
    void sinSeleccionar(QWidget* contenedor);

private:
    void cambioFoco(QWidget* anterior, QWidget* actual);
    void entrarA(QWidget* campo);
    bool enAmbito(const QWidget* w) const;

    QWidget* ambito_;
    Entrada entrar_;
    Salida salir_;
    bool seleccionar_;
    QPointer<QWidget> ultimoEntrado_;
    QList<QPointer<QWidget>> sinSeleccion_;
};

}  // namespace rvx
