/*
 * Builds the retenciones and percepciones disk windows: agent C.U.I.T., year, month, destination
 * folder, and "&Generar" with a progress bar. Leaving a field validates it through salirCampo.
 * Ctrl+C, caught by the event filter on every line edit, opens the contribuyente picker. Generar
 * checks the fields again, requires an emitted declaration for the period, reads the records and
 * passes them to EscribirConAvisos, which the pagos a cuenta window also uses. frmP510 and frmP520
 * differ only in the disk type, title and help topics.
 */
#include "exchange/ventanas/dialogodiskette.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/selectorcarpeta.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/textoserror.h"
#include "core/ventanas/ayuda.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace intercambio;

// The progress range is the record count, so 250 records give 0..250, and the callback moves the
// bar to each n written. An empty returned path means the file was not completed.
bool EscribirConAvisos(QWidget* ventana, const QList<QByteArray>& registros, const QString& carpeta, const QString& nombre,
                       QWidget* marcoProgreso, QProgressBar* progreso) {
    const QString titulo = ventana->windowTitle();
    marcoProgreso->show();
    progreso->setRange(0, int(registros.size()));
    QString escrito;
    // Una falla de disco se puede reintentar; cualquier otra respuesta deja la generación.
    ManejadorEstandar m(titulo, QStringLiteral("Generar"), true);
    // The no-space callback returns true only when the user answers Reintentar, so
    // EscribirDiskette retries the write while the user keeps choosing Reintentar.
    m.paso([&] {
        escrito = EscribirDiskette(
            registros, carpeta, nombre,
            [&] { return mostrarMensaje(kSinEspacio, Icono::Informacion, Botones::ReintentarCancelar, titulo) == Reintentar; },
            [&](int n) { progreso->setValue(n); });
    });
    // The frame is hidden on both outcomes, before any closing message appears.
    marcoProgreso->hide();
    if (escrito.isEmpty()) {
        // kNoTermino is shown only when the handler does not report the generation as left, so the
        // user is not warned twice.
        if (!m.dejada()) mostrarMensaje(kNoTermino, Icono::Critico, Botones::Aceptar, titulo);
        return false;
    }
    mostrarMensaje(kGeneradoConExito, Icono::Informacion, Botones::Aceptar, titulo);
    return true;
}

// temaAyuda goes to the dialog and to the folder selector. temaBoton is used only by the Ayuda
// button.
DialogoDiskette::DialogoDiskette(const QString& nombre, const QString& titulo, TipoDiskette tipo, int temaAyuda, int temaBoton,
                                 QWidget* padre)
    : Dialogo(nombre, titulo, temaAyuda, padre), tipo_(tipo) {
    auto* capa = new QVBoxLayout(this);
    msknCuit_ = Campo(this, "msknCuit", 0, QStringLiteral("99-99999999-9"));
    QPushButton* selector = BotonSelector(this, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    lblcRazSoc_ = Visor(this, "lblcRazSoc", 30);
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("C.U.I.T."), nullptr, msknCuit_), msknCuit_, selector, lblcRazSoc_}));
    mskAno_ = Campo(this, "mskAno", 0, QStringLiteral("9999"));
    mskMes_ = Campo(this, "mskMes", 0, QStringLiteral("99"));
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("Año:"), nullptr, mskAno_), mskAno_, Rotulo(this, QStringLiteral("Mes:"), nullptr, mskMes_), mskMes_}));
    auto* unidad = new QGroupBox(QStringLiteral("Unidad:"), this);
    auto* capaUnidad = new QVBoxLayout(unidad);
    selector_ = new SelectorCarpeta("drvDestino", "dirDestino", temaAyuda, unidad);
    capaUnidad->addWidget(selector_);
    capa->addWidget(unidad);
    fraCopiando_ = new QGroupBox(this);
    fraCopiando_->setObjectName(QStringLiteral("fraCopiando"));
    auto* capaCopiando = new QVBoxLayout(fraCopiando_);
    lblCopiando_ = new QLabel(QStringLiteral("Copiando..."), fraCopiando_);
    lblCopiando_->setObjectName(QStringLiteral("lblCopiando"));
    prgCopiando_ = new QProgressBar(fraCopiando_);
    prgCopiando_->setObjectName(QStringLiteral("prgCopiando"));
    capaCopiando->addWidget(lblCopiando_);
    capaCopiando->addWidget(prgCopiando_);
    fraCopiando_->hide();
    capa->addWidget(fraCopiando_);
    QPushButton* generar = Boton(this, "cmdGenerar", QStringLiteral("&Generar"));
    QPushButton* ayuda = botonAyuda(this);
    ayuda->setText(QStringLiteral("A&yuda"));
    // This drops every connection from the help button to this dialog, so a click opens only
    // temaBoton.
    disconnect(ayuda, nullptr, this, nullptr);
    connect(ayuda, &QPushButton::clicked, this, [temaBoton] { mostrarAyuda(temaBoton); });
    auto* botones = Fila({generar, ayuda, botonSalir(this)}, false);
    botones->insertStretch(0, 1);
    capa->addLayout(botones);
    connect(generar, &QPushButton::clicked, this, [this] { Generar(); });
    connect(selector, &QPushButton::pressed, this, &DialogoDiskette::selectorContribuyentes);
    // Editing the C.U.I.T. clears the name and the progress frame, so neither stays from a
    // previous agent.
    connect(msknCuit_, &QLineEdit::textChanged, this, [this] {
        lblcRazSoc_->clear();
        fraCopiando_->hide();
    });
    // The filter goes on the dialog and on every QLineEdit created so far, so Ctrl+C is caught
    // whichever field has focus.
    installEventFilter(this);
    for (QWidget* w : findChildren<QLineEdit*>()) w->installEventFilter(this);
    // A fixed size constraint makes the window resize to its content when fraCopiando_ is shown or
    // hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    mensajePrincipal(QString());
}

void DialogoDiskette::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // mostrada_ limits centering to the first show; later shows keep the user's position.
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
}

// Ctrl+C abre el selector de contribuyentes en cualquier campo (no copia).
bool DialogoDiskette::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_C && (tecla->modifiers() & Qt::ControlModifier)) {
            selectorContribuyentes();
            return true;
        }
    }
    return Dialogo::eventFilter(objeto, evento);
}

// LeerContribuyente fills the C.U.I.T. and name from the picker's choice. When it returns true,
// salirCuit validates the number and reloads the name from the padrón.
void DialogoDiskette::selectorContribuyentes() {
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    if (LeerContribuyente(msknCuit_, lblcRazSoc_)) salirCuit();
}

void DialogoDiskette::entrarCampo(QWidget* campo) {
    if (campo == mskAno_ || campo == mskMes_) SeleccionarTexto(static_cast<QLineEdit*>(campo));
}

// avisando_ stays true while the message box is open, so salirCampo ignores the focus loss the box
// causes and does not stack warnings. The result is always false, so callers can write return
// avisarCampo(...).
bool DialogoDiskette::avisarCampo(const QString& texto, QWidget* campo, const QString& titulo) {
    avisando_ = true;
    mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, titulo);
    avisando_ = false;
    if (campo) SenalarError(campo);
    return false;
}

void DialogoDiskette::salirCampo(QWidget* campo, QWidget*) {
    if (avisando_) return;
    if (campo == msknCuit_) {
        salirCuit();
    } else if (campo == mskAno_) {
        const QString t = mskAno_->text().trimmed();
        // Only a 1-to-3-digit year is warned here. An empty or non-numeric year passes and is
        // caught later by Generar.
        if (!t.isEmpty() && t.size() < 4 && Digitos(t) == t) avisarCampo(QStringLiteral("Año inválido."), mskAno_, QStringLiteral("Error"));
    } else if (campo == mskMes_) {
        const QString t = mskMes_->text().trimmed();
        // An empty or non-numeric month is left alone here. "13" or "0" is warned, and a valid "7"
        // is rewritten as "07".
        if (t.isEmpty() || Digitos(t) != t) return;
        const int mes = t.toInt();
        if (mes < 1 || mes > 12) avisarCampo(QStringLiteral("Mes inválido."), mskMes_, QStringLiteral("Error"));
        else if (t.size() == 1) AsignarTextoMascara(mskMes_, QStringLiteral("0") + t);
    }
}

void DialogoDiskette::salirCuit() {
    const QString numero = Digitos(msknCuit_->text());
    // An empty C.U.I.T. is ignored. A valid one with no padrón data leaves the name label empty.
    if (numero.isEmpty()) return;
    if (!ValidarCuit(numero)) {
        avisarCampo(kCuitInvalido, msknCuit_, windowTitle());
        return;
    }
    ManejadorEstandar m(windowTitle(), QStringLiteral("Buscar8264Con"));
    m.paso([&] {
        const auto leido = padron::leerContribuyente(bd(), Cuit(numero.toLongLong()));
        lblcRazSoc_->setText(leido.datos ? leido.datos->razonSocial : QString());
    });
}

// Year and month are checked here only for being numbers; their ranges are checked on leaving the
// fields. Each failure returns false through avisarCampo, with focus on the bad field.
bool DialogoDiskette::Generar() {
    const QString numero = Digitos(msknCuit_->text());
    if (!ValidarCuit(numero)) return avisarCampo(QStringLiteral("C.U.I.T. Inválido."), msknCuit_, windowTitle());
    bool numeroAnio = false, numeroMes = false;
    const int anio = mskAno_->text().trimmed().toInt(&numeroAnio);
    const int mes = mskMes_->text().trimmed().toInt(&numeroMes);
    if (!numeroAnio) return avisarCampo(QStringLiteral("Año Inválido."), mskAno_, windowTitle());
    if (!numeroMes) return avisarCampo(QStringLiteral("Mes Inválido."), mskMes_, windowTitle());
    const Cuit cuit(numero.toLongLong());
    const int periodo = PeriodoAgente(mes, anio);
    const QString tituloError = windowTitle();
    QList<QByteArray> registros;
    try {
        const CursorEspera espera;
        if (!DeclaracionEmitida(bd(), tipo_, cuit, periodo)) {
            // CursorEspera is still in scope, so the normal cursor is restored before the warning.
            cursorNormal();
            return avisarCampo(tipo_ == TipoDiskette::Retenciones ? kSinDDJJRetenciones : kSinDDJJPercepciones, nullptr, windowTitle());
        }
        registros = RegistrosDiskette(bd(), tipo_, cuit, periodo);
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(cuadroErrorNumero(e.numero(), e.descripcion()) + QStringLiteral("«Generar»"), Icono::Critico, Botones::Aceptar, tituloError);
        return false;
    }
    // With no records there is nothing to write: the user is told and the dialog closes through
    // reject.
    if (registros.isEmpty()) {
        mostrarMensaje(kSinRegistros, Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
        reject();
        return false;
    }
    lblCopiando_->setText(QStringLiteral("Copiando..."));
    return EscribirConAvisos(this, registros, selector_->carpeta(), NombreDiskette(tipo_, cuit, periodo), fraCopiando_, prgCopiando_);
}

// Retenciones use help topics 21 and 28.
frmP510::frmP510(QWidget* padre)
    : DialogoDiskette(QStringLiteral("frmP510"), QStringLiteral("Generación diskette Retenciones"), TipoDiskette::Retenciones, 21, 28, padre) {}

// Percepciones use help topics 22 and 21.
frmP520::frmP520(QWidget* padre)
    : DialogoDiskette(QStringLiteral("frmP520"), QStringLiteral("Generación diskette Percepciones"), TipoDiskette::Percepciones, 22, 21, padre) {}

}  // namespace rvx
