/*
 * Builds the "Ir a..." warning by hand from an icon, a wrapped message and three buttons placed
 * with absolute geometry. acomodar recomputes every position and the fixed window size from the
 * message height, so it runs at construction, after each new message and again on show. irA is the
 * usual entry point: it fills in the message, help topic and label, runs the dialog modally and
 * reports the result. Choosing "Ir a..." stores the label with ponerTraspaso before accepting,
 * while Cancelar rejects.
 */
#include "common/ventanas/frmIrA.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "core/traspaso.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

const QString frmIrA::kMensajePagosACuenta =
    QStringLiteral("Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'");

namespace {
constexpr int kMargen = 12;
constexpr int kIcono = 32;
constexpr int kAnchoMensaje = Pixeles(4335);  // el ancho del texto del aviso original
constexpr int kAireVertical = 18;         // por encima y por debajo del texto
constexpr int kAnchoBotonMinimo = 88;
}  // namespace

// The help topic is 0 until setTemaAyuda sets the real one.
frmIrA::frmIrA(QWidget* padre) : Dialogo(QStringLiteral("frmIrA"), QStringLiteral("Atención"), 0, padre) {

    imgExc_ = new QLabel(this);
    imgExc_->setObjectName(QStringLiteral("imgExc"));
    imgExc_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(kIcono, kIcono));
    imgExc_->setFixedSize(kIcono, kIcono);

    lblMsg_ = new QLabel(this);
    lblMsg_->setObjectName(QStringLiteral("lblMsg"));
    lblMsg_->setWordWrap(true);
    lblMsg_->setTextFormat(Qt::PlainText);
    lblMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdAyuda_ = botonAyuda(this, "cmdAyuda");
    cmdIrA_ = Boton(this, "cmdIrA", QStringLiteral("Ir a..."));
    cmdCancelar_ = botonSalir(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    // Focus starts on "Ir a...", so Enter presses it.
    cmdIrA_->setDefault(true);
    cmdIrA_->setFocus();

    connect(cmdIrA_, &QPushButton::clicked, this, &frmIrA::irAlDestino);

    acomodar();
}

void frmIrA::setMensaje(const QString& mensaje) {
    lblMsg_->setText(mensaje);
    acomodar();
}

QString frmIrA::mensaje() const { return lblMsg_->text(); }

void frmIrA::setTemaAyuda(int tema) {
    tema_ = tema;
    asignarTemaAyuda(this, tema);
}

void frmIrA::setEtiqueta(const QString& etiqueta) { etiqueta_ = etiqueta; }

// The dialog lives on the stack and is destroyed on return; the result is true only when exec
// returns Accepted, which irAlDestino produces.
bool frmIrA::irA(QWidget* padre, const QString& mensaje, int tema, const QString& etiqueta) {
    frmIrA dialogo(padre);
    dialogo.setMensaje(mensaje);
    dialogo.setTemaAyuda(tema);
    dialogo.setEtiqueta(etiqueta);
    return dialogo.exec() == QDialog::Accepted;
}

void frmIrA::showEvent(QShowEvent* e) {
    acomodar();  // la fuente definitiva recién se conoce al mostrarse
    Dialogo::showEvent(e);
}

void frmIrA::irAlDestino() {
    ponerTraspaso(etiqueta_);
    accept();
}

// El texto va centrado en el espacio que queda sobre los botones, con la imagen a la altura de su
// primera línea; el alto del aviso crece con el texto.
void frmIrA::acomodar() {
    const int xTexto = kMargen + kIcono + kMargen;
    const int altoTexto = std::max(lblMsg_->heightForWidth(kAnchoMensaje), lblMsg_->fontMetrics().height());
    const int espacio = std::max(altoTexto, kIcono) + 2 * kAireVertical;
    // Example: a text 45 px high gives espacio = max(45, 32) + 36 = 81 and yTexto = 18, while a
    // single 15 px line gives espacio = 68 and yTexto = 26, centred in the band above the buttons.
    const int yTexto = (espacio - altoTexto) / 2;
    lblMsg_->setGeometry(xTexto, yTexto, kAnchoMensaje, altoTexto);
    imgExc_->move(kMargen, yTexto);

    const int ancho = xTexto + kAnchoMensaje + kMargen;
    // All three buttons share the widest and tallest size hint, and none is narrower than 88 px.
    int anchoBoton = kAnchoBotonMinimo, altoBoton = 0;
    for (QPushButton* b : {cmdAyuda_, cmdIrA_, cmdCancelar_}) {
        anchoBoton = std::max(anchoBoton, b->sizeHint().width());
        altoBoton = std::max(altoBoton, b->sizeHint().height());
    }
    cmdAyuda_->setGeometry(kMargen, espacio, anchoBoton, altoBoton);
    cmdCancelar_->setGeometry(ancho - kMargen - anchoBoton, espacio, anchoBoton, altoBoton);
    // "Ir a..." sits to the left of Cancelar with a 6 px gap, and Ayuda stays at the left margin.
    cmdIrA_->setGeometry(ancho - kMargen - 2 * anchoBoton - 6, espacio, anchoBoton, altoBoton);
    setFixedSize(ancho, espacio + altoBoton + kMargen);
}

}  // namespace rvx
