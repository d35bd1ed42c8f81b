#include "common/ventanas/dialogo.h"

#include <QKeyEvent>
#include <QPushButton>

#include "common/ventanas/campos.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

Dialogo::Dialogo(const QString& nombre, const QString& titulo, int temaAyuda, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    asignarTemaAyuda(this, temaAyuda);
    vigia_ = new VigiaFoco(
        this, [this](QWidget* campo) { entrarCampo(campo); },
        [this](QWidget* campo, QWidget* destino) { salirCampo(campo, destino); });
}

Dialogo::~Dialogo() {
    // Lo que quede de la ventana al desarmarse ya no atiende entradas ni salidas.
    delete vigia_;
}

QPushButton* Dialogo::botonSalir(QWidget* padre, const char* nombre, const QString& texto) {
    QPushButton* b = Boton(padre, nombre, texto);
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
    esSalida(b);
    return b;
}

QPushButton* Dialogo::botonAyuda(QWidget* padre, const char* nombre) {
    QPushButton* b = Boton(padre, nombre, QStringLiteral("&Ayuda"));
    connect(b, &QPushButton::clicked, this, [this] { abrirAyudaDe(this); });
    esSalida(b);
    return b;
}

void Dialogo::esSalida(QWidget* control) { VigiaFoco::MarcarSalida(control); }
void Dialogo::sinSeleccionarAlEntrar(QWidget* contenedor) { vigia_->sinSeleccionar(contenedor); }

void Dialogo::entrarCampo(QWidget*) {}
void Dialogo::salirCampo(QWidget*, QWidget*) {}

void Dialogo::keyPressEvent(QKeyEvent* e) {
    if (!EnterComoTab(this, e)) QDialog::keyPressEvent(e);
}

}  // namespace rvx
