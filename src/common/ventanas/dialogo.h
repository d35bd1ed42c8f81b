#pragma once
// Base de los diálogos del programa. Da lo que todos hacen igual:
//  - ventana de tamaño fijo, con título y sin botones de cerrar, minimizar ni maximizar;
//  - nombre (objectName), título y tema de ayuda (F1);
//  - Enter hace de Tab (sobre un botón, lo pulsa) y Esc cierra;
//  - la entrada y la salida de los campos (vigiafoco.h), con el texto seleccionado al entrar;
//  - "Salir" y "Ayuda", a los que se pasa sin que se controle el campo que se deja.
// Las piezas para armar los controles están en armado.h.
#include <QDialog>

#include "common/ventanas/armado.h"
#include "common/ventanas/vigiafoco.h"

namespace rvx {

class Dialogo : public QDialog {
    Q_OBJECT
public:
    ~Dialogo() override;

protected:
    Dialogo(const QString& nombre, const QString& titulo, int temaAyuda, QWidget* padre);

    // "&Salir" cierra la ventana; "&Ayuda" abre su tema.
    QPushButton* botonSalir(QWidget* padre, const char* nombre = "CmdSalir", const QString& texto = QStringLiteral("&Salir"));
    QPushButton* botonAyuda(QWidget* padre, const char* nombre = "CmdAyuda");
    // Otro control al que se pasa sin controlar el campo que se deja.
    void esSalida(QWidget* control);

    // Los campos dentro de "contenedor" no seleccionan su texto al entrar (lo hacen por su cuenta).
    void sinSeleccionarAlEntrar(QWidget* contenedor);

    // Se entra a un control de la ventana y se lo deja por otro (vigiafoco.h).
    virtual void entrarCampo(QWidget* campo);
    virtual void salirCampo(QWidget* campo, QWidget* destino);

    void keyPressEvent(QKeyEvent* e) override;

    // Centra la ventana sobre la principal (o en la pantalla cuando la principal no está a la vista).
    void centrar();
    // El texto de estado de la ventana principal (el "Cargando..." del menú), si está abierta.
    static void mensajePrincipal(const QString& texto);

private:
    VigiaFoco* vigia_;
};

}  // namespace rvx
