#include "common/ventanas/dialogo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/ventanas/campos.h"
#include "common/ventanas/centrar.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

namespace {

// Alt con una letra que ningún control usa como atajo no escribe esa letra en el campo con el foco:
// el usuario quiso un atajo, no un texto. (Los atajos que existen se atienden antes y no llegan aquí.)
class FiltroAlt : public QObject {
public:
    explicit FiltroAlt(QWidget* dialogo) : QObject(dialogo), dialogo_(dialogo) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const auto mods = tecla->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (mods != Qt::AltModifier || tecla->text().isEmpty() || !tecla->text().at(0).isPrint()) return false;
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        return campo && campo->window() == dialogo_;
    }

private:
    QWidget* dialogo_;
};

}  // namespace

Dialogo::Dialogo(const QString& nombre, const QString& titulo, int temaAyuda, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    asignarTemaAyuda(this, temaAyuda);
    vigia_ = new VigiaFoco(
        this, [this](QWidget* campo) { entrarCampo(campo); },
        [this](QWidget* campo, QWidget* destino) { salirCampo(campo, destino); });
    new FiltroAlt(this);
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

void Dialogo::centrar() { CentrarFormulario(this); }

void Dialogo::mensajePrincipal(const QString& texto) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<MDIfrmPpal*>(w)) p->Mensaje(texto);
}

void Dialogo::keyPressEvent(QKeyEvent* e) {
    if (!EnterComoTab(this, e)) QDialog::keyPressEvent(e);
}

}  // namespace rvx
