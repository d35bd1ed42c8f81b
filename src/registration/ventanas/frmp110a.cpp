/*
 * Builds and runs the start-of-activity screen. A header holds the start date, document, account
 * and registration numbers, above tabs for the real address, the legal form with contract,
 * register and taxes, the activity selector with bookkeeping, and the partners. salirCampo runs a
 * specific check for each field left; leaving the CUIT reads the stored record through salirCuit
 * and fills the screen with mostrar. The legal form drives aplicarFormaJuridica, and the employee
 * tax in the list drives the employee count. actualizar collects datosPantalla, reports each rule
 * failure through senalar, checks rates and saves; imprimir prints by the CUIT in the field.
 */
#include "registration/ventanas/frmp110a.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/fechas.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/frmPLocalidades.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "register/ventanas/bloquedomicilio.h"
#include "register/ventanas/selectoractividades.h"
#include "registration/formularios.h"

namespace rvx {

using namespace inscripcion;
using domicilio::numeroDeCampo;

namespace {

constexpr int kTemaAyuda = 37;

// One message shared by every date field that fails.
const QString kFechaNoValida = QStringLiteral("Fecha no válida.");

// A null name leaves the object name unset.
QGroupBox* Marco(QWidget* padre, const QString& titulo, const char* nombre = nullptr) {
    auto* g = new QGroupBox(titulo, padre);
    if (nombre) g->setObjectName(QString::fromLatin1(nombre));
    return g;
}

QComboBox* Lista(QWidget* padre, const char* nombre, const QStringList& entradas) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->addItems(entradas);
    return c;
}

// Builds indexed names, e.g. nombreIndice("txtcAyNSoc", 2) gives txtcAyNSoc(2).
QString nombreIndice(const char* nombre, int i) { return QStringLiteral("%1(%2)").arg(QString::fromLatin1(nombre)).arg(i); }

// Keeps only digits and returns nothing when none remain, so an empty account or registration
// field is saved as absent rather than 0.
std::optional<qint64> numeroConBarra(const QString& texto) {
    const QString d = padron::digitos(texto);
    if (d.isEmpty()) return std::nullopt;
    return d.toLongLong();
}

}  // namespace

// Same order as the other forms: build, load the lists, reset every field, then terminarArmado.
frmp110a::frmp110a(QWidget* padre) : FormularioInscripcion(QStringLiteral("frmp110a"), kTituloInicio, kTemaAyuda, padre) {
    const CursorEspera espera;
    armar();
    {
        ManejadorEstandar m(kTituloInicio, QStringLiteral("Load"));
        m.paso([] { reflejarListas(bd()); });
    }
    limpiar(true);
    terminarArmado();
}

// ------------------------------------------------------------------ armado

void frmp110a::armar() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 10, 10, 8);
    cuerpo->setSpacing(8);
    raiz->addLayout(cuerpo);

    // The header grid spans the contributor row across six columns, then lays out two label and
    // field pairs per row, with column 5 taking spare width.
    auto* arriba = Marco(this, QString(), "fraContribuyente");
    auto* g = new QGridLayout(arriba);
    QHBoxLayout* contribuyente = armarContribuyente(arriba);
    fudfInicioAct_ = new CampoFecha(arriba, "fudfInicioAct");
    cbonTipoDocum_ = Lista(arriba, "cbonTipoDocum", tiposDocumento());
    cbonTipoDocum_->setToolTip(QStringLiteral("Tipo de documento"));
    msknDocum_ = Campo(arriba, "msknDocum", 0, QStringLiteral("99999999"));
    txtnCtaCte_ = Campo(arriba, "txtnCtaCte", 8);
    txtnInscripcion_ = Campo(arriba, "txtnInscripcion", 8);
    g->addLayout(contribuyente, 0, 0, 1, 6);
    g->addWidget(Rotulo(arriba, QStringLiteral("Fecha Inicio:"), "lblInicio", fudfInicioAct_), 1, 0);
    g->addLayout(Fila({fudfInicioAct_}), 1, 1);
    g->addWidget(Rotulo(arriba, QStringLiteral("Documento:"), "lblDocum", cbonTipoDocum_), 1, 2);
    g->addLayout(Fila({cbonTipoDocum_, msknDocum_}), 1, 3);
    g->addWidget(Rotulo(arriba, QStringLiteral("Cuenta Corriente:"), "lblCtaCte", txtnCtaCte_), 2, 0);
    g->addLayout(Fila({txtnCtaCte_}), 2, 1);
    g->addWidget(Rotulo(arriba, QStringLiteral("Nro. Inscripción:"), "lblInscripcion", txtnInscripcion_), 2, 2);
    g->addLayout(Fila({txtnInscripcion_}), 2, 3);
    g->setColumnStretch(5, 1);
    cuerpo->addWidget(arriba);

    // Created with no parent here; it is handed to armarPestanas as a page.
    auto* fraReal = Marco(nullptr, QStringLiteral("Domicilio Real"), "fraDomicilioReal");
    BloqueDomicilio::Opciones opciones;
    opciones.nombres = BloqueDomicilio::Opciones::Nombres::DomicilioReal;
    domicilio_ = new BloqueDomicilio(opciones, fraReal);
    (new QVBoxLayout(fraReal))->addWidget(domicilio_);
    QWidget* formaJuridica = armarFormaJuridica();
    QWidget* actividades = armarActividades();
    // Kept as a member because aplicarFormaJuridica shows and hides this whole page.
    fraSocios_ = armarSocios();
    auto* abajo = armarOrdenes(QStringLiteral("Actuali&zar"), QStringLiteral("Im&primir"), "cmdSalir");
    cuerpo->addWidget(armarPestanas({{QStringLiteral("Domicilio"), fraReal},
                                     {QStringLiteral("Forma Jurídica e Impuestos"), formaJuridica},
                                     {QStringLiteral("Actividades de la Empresa"), actividades},
                                     {QStringLiteral("Componentes de la Sociedad"), fraSocios_}},
                                    abajo),
                      1);
    cuerpo->addLayout(abajo);

    sbr110_ = new QStatusBar(this);
    sbr110_->setObjectName(QStringLiteral("sbr110"));
    sbr110_->setSizeGripEnabled(false);
    raiz->addWidget(sbr110_);
    selector_->setBarraEstado(sbr110_);
    sinSeleccionarAlEntrar(selector_);

    // The tab chain runs through the header fields in reading order and ends on the tab strip.
    setTabOrder(mskCuit_, fudfInicioAct_);
    setTabOrder(fudfInicioAct_, cbonTipoDocum_);
    setTabOrder(cbonTipoDocum_, msknDocum_);
    setTabOrder(msknDocum_, txtnCtaCte_);
    setTabOrder(txtnCtaCte_, txtnInscripcion_);
    setTabOrder(txtnInscripcion_, TabStrip_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmp110a::armarFormaJuridica() {
    auto* fra = new QWidget;
    auto* g = new QGridLayout(fra);
    g->setContentsMargins(0, 0, 0, 0);

    auto* fraForma = Marco(fra, QStringLiteral("Forma Jurídica de las Entidades"), "fraForma");
    cbonForJuridica_ = Lista(fraForma, "cbonForJuridica", formasJuridicas());
    msknQLocales_ = Campo(fraForma, "msknQLocales", 0, QStringLiteral("999"));
    auto* f1 = new QGridLayout(fraForma);
    f1->addWidget(Rotulo(fraForma, QStringLiteral("Forma Jurídica"), "lblForJuridica", cbonForJuridica_), 0, 0);
    f1->addWidget(cbonForJuridica_, 0, 1);
    f1->addWidget(Rotulo(fraForma, QStringLiteral("Locales"), "lblQLocales", msknQLocales_), 1, 0);
    f1->addLayout(Fila({msknQLocales_}), 1, 1);
    // Each change of legal form reapplies its clear and enable rules.
    connect(cbonForJuridica_, &QComboBox::currentIndexChanged, this, &frmp110a::aplicarFormaJuridica);

    fraContrato_ = Marco(fra, QStringLiteral("Contrato Social"), "fraContrato");
    fudfContSocial_ = new CampoFecha(fraContrato_, "fudfContSocial");
    msknAnoDura_ = Campo(fraContrato_, "msknAnoDura", 0, QStringLiteral("999"));
    // A plain text field for day and month; salirFecha parses it and rewrites it in standard form.
    fudcCierreEjer_ = Campo(fraContrato_, "fudcCierreEjer", 6);
    fudcCierreEjer_->setToolTip(QStringLiteral("Día y mes (31/12)"));
    auto* f2 = new QGridLayout(fraContrato_);
    f2->addWidget(Rotulo(fraContrato_, QStringLiteral("Fecha"), "lblContSocial", fudfContSocial_), 0, 0);
    f2->addLayout(Fila({fudfContSocial_}), 0, 1);
    f2->addWidget(Rotulo(fraContrato_, QStringLiteral("Duración"), "lblAnoDura", msknAnoDura_), 1, 0);
    f2->addLayout(Fila({msknAnoDura_}), 1, 1);
    f2->addWidget(Rotulo(fraContrato_, QStringLiteral("Cierre Ejercicio Comercial"), "lblCierreEjer", fudcCierreEjer_), 2, 0);
    f2->addLayout(Fila({fudcCierreEjer_}), 2, 1);

    fraRegistro_ = Marco(fra, QStringLiteral("Inscripción en el Registro Público de Comercio"), "fraRegistro");
    fudfInscRegCom_ = new CampoFecha(fraRegistro_, "fudfInscRegCom");
    txtcInscRegCom_ = Campo(fraRegistro_, "txtcInscRegCom", 15);
    msknLocaRegCom_ = Campo(fraRegistro_, "msknLocaRegCom", 0, QStringLiteral("99999"));
    cmdSeleccionarLocaRegCom_ = BotonSelector(fraRegistro_, "cmdSeleccionarLocaRegCom", QStringLiteral("Seleccionar Localidad (Ctrl+R)"));
    lblLocaRegCom_ = Visor(fraRegistro_, "lblLocaRegCom", 24);
    // These labels are never shown; they only go to LeerLocalidad together with the code field and
    // name label.
    postalRegistro_ = new QLabel(fraRegistro_);
    provinciaRegistro_ = new QLabel(fraRegistro_);
    postalRegistro_->hide();
    provinciaRegistro_->hide();
    auto* f3 = new QGridLayout(fraRegistro_);
    f3->addWidget(Rotulo(fraRegistro_, QStringLiteral("Fecha"), "lblInscRegCom", fudfInscRegCom_), 0, 0);
    f3->addLayout(Fila({fudfInscRegCom_, Rotulo(fraRegistro_, QStringLiteral("Nº"), "lblcInscRegCom", txtcInscRegCom_), txtcInscRegCom_}), 0, 1);
    f3->addWidget(Rotulo(fraRegistro_, QStringLiteral("Localidad"), "lblLocaRegComTit", msknLocaRegCom_), 1, 0);
    f3->addLayout(Fila({msknLocaRegCom_, cmdSeleccionarLocaRegCom_, lblLocaRegCom_}), 1, 1);
    // Typing in the code clears the shown name until mostrarLocalidadRegistro looks it up on
    // leaving the field.
    connect(msknLocaRegCom_, &QLineEdit::textEdited, lblLocaRegCom_, &QLabel::clear);

    auto* fraIva = Marco(fra, QStringLiteral("Régimen ante el IVA"), "fraIva");
    cbonTipoIVA_ = Lista(fraIva, "cbonTipoIVA", regimenesIva());
    // Item data equals the position; datosPantalla adds 1 to it to form the stored regime,
    // mirroring the - 1 in mostrar.
    for (int i = 0; i < cbonTipoIVA_->count(); ++i) cbonTipoIVA_->setItemData(i, i);
    auto* f4 = new QHBoxLayout(fraIva);
    f4->addWidget(Rotulo(fraIva, QStringLiteral("Régimen:"), "lblTipoIVA", cbonTipoIVA_));
    f4->addWidget(cbonTipoIVA_, 1);

    auto* fraImpuestos = Marco(fra, QStringLiteral("Impuestos"), "fraImpuestos");
    lstImpuesto_ = new QListWidget(fraImpuestos);
    lstImpuesto_->setObjectName(QStringLiteral("lstImpuesto"));
    lstImpuesto_->setMinimumWidth(AnchoPara(lstImpuesto_, 36));
    // The height fits about eight lines of text.
    lstImpuesto_->setFixedHeight(lstImpuesto_->fontMetrics().height() * 8);
    msknQEmpl_ = Campo(fraImpuestos, "msknQEmpl", 0, QStringLiteral("9999"));
    lblQEmpl_ = Rotulo(fraImpuestos, QStringLiteral("Cantidad de Empleados"), "lblQEmpl", msknQEmpl_);
    auto* f5 = new QVBoxLayout(fraImpuestos);
    f5->addWidget(lstImpuesto_);
    f5->addLayout(Fila({lblQEmpl_, msknQEmpl_}));
    {
        ManejadorEstandar m(kTituloInicio, QStringLiteral("Impuesto"));
        QList<Impuesto> impuestos;
        m.paso([&] { impuestos = leerImpuestos(bd()); });
        for (const Impuesto& i : impuestos) {
            // kImpuestoNoListado is left out; every other tax becomes a checkable item carrying
            // its code in Qt::UserRole, starting unchecked.
            if (i.codigo == kImpuestoNoListado) continue;
            auto* item = new QListWidgetItem(i.descripcion, lstImpuesto_);
            item->setData(Qt::UserRole, i.codigo);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Connected after the items exist, so filling the list triggers no impuestoMarcado calls.
    connect(lstImpuesto_, &QListWidget::itemChanged, this, &frmp110a::impuestoMarcado);

    g->addWidget(fraForma, 0, 0);
    g->addWidget(fraIva, 0, 1);
    g->addWidget(fraContrato_, 1, 0);
    // Taxes span rows 1 and 2 of column 1, beside the contract and register frames; row 3 absorbs
    // extra height.
    g->addWidget(fraImpuestos, 1, 1, 2, 1);
    g->addWidget(fraRegistro_, 2, 0);
    g->setRowStretch(3, 1);
    return fra;
}

QWidget* frmp110a::armarActividades() {
    auto* fra = new QWidget;
    auto* capa = new QVBoxLayout(fra);
    capa->setContentsMargins(0, 0, 0, 0);
    selector_ = new SelectorActividades(fra);
    selector_->setMinimumSize(660, 400);
    capa->addWidget(selector_, 1);
    chkLContab_ = new QCheckBox(QStringLiteral("Lleva Contabilidad"), fra);
    chkLContab_->setObjectName(QStringLiteral("chkLContab"));
    txtcLugConta_ = Campo(fra, "txtcLugConta", 25);
    lblLugConta_ = Rotulo(fra, QStringLiteral("Lugar"), "lblLugConta", txtcLugConta_);
    capa->addLayout(Fila({chkLContab_, lblLugConta_, txtcLugConta_}));
    // Unchecking clears the place before aplicarContabilidad disables it.
    connect(chkLContab_, &QCheckBox::toggled, this, [this](bool si) {
        if (!si) txtcLugConta_->clear();
        aplicarContabilidad();
    });
    // Typing a place checks the box and erasing it unchecks it, which through the toggled handler
    // clears and disables the place.
    connect(txtcLugConta_, &QLineEdit::textEdited, this, [this](const QString& t) { chkLContab_->setChecked(!t.isEmpty()); });
    return fra;
}

// One row per partner under a heading row, kSocios rows in all; each line edit is created unnamed
// and then named with its row index.
QWidget* frmp110a::armarSocios() {
    auto* fra = Marco(nullptr, QStringLiteral("Componentes de la sociedad"), "fraSocios");
    auto* g = new QGridLayout(fra);
    g->addWidget(Rotulo(fra, QStringLiteral("Apellido y Nombre")), 0, 0);
    g->addWidget(Rotulo(fra, QStringLiteral("C.U.I.T.")), 0, 1);
    g->addWidget(Rotulo(fra, QStringLiteral("Función")), 0, 2);
    g->addWidget(Rotulo(fra, QStringLiteral("Domicilio")), 0, 3);
    for (int i = 0; i < kSocios; ++i) {
        const auto n = std::size_t(i);
        txtcAyNSoc_[n] = Campo(fra, nullptr, 30);
        msknCuitSoc_[n] = Campo(fra, nullptr, 0, QStringLiteral("99-99999999-9"));
        txtcFuncSoc_[n] = Campo(fra, nullptr, 15);
        txtcDomiSoc_[n] = Campo(fra, nullptr, 35);
        txtcAyNSoc_[n]->setObjectName(nombreIndice("txtcAyNSoc", i));
        msknCuitSoc_[n]->setObjectName(nombreIndice("msknCuitSoc", i));
        txtcFuncSoc_[n]->setObjectName(nombreIndice("txtcFuncSoc", i));
        txtcDomiSoc_[n]->setObjectName(nombreIndice("txtcDomiSoc", i));
        txtcAyNSoc_[n]->setToolTip(QStringLiteral("Apellido del integrante de la sociedad"));
        txtcFuncSoc_[n]->setToolTip(QStringLiteral("Función que cumple el integrante en la sociedad"));
        txtcDomiSoc_[n]->setToolTip(QStringLiteral("Domicilio del Socio"));
        g->addWidget(txtcAyNSoc_[n], i + 1, 0);
        g->addWidget(msknCuitSoc_[n], i + 1, 1);
        g->addWidget(txtcFuncSoc_[n], i + 1, 2);
        g->addWidget(txtcDomiSoc_[n], i + 1, 3);
    }
    // The row after the last partner absorbs spare height.
    g->setRowStretch(kSocios + 1, 1);
    return fra;
}

// First show only: once the event loop resumes, the dialog is repainted and then the selector's
// tree is built.
void frmp110a::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    QTimer::singleShot(0, this, [this] {
        repaint();
        selector_->armarArbol();
    });
}

// ------------------------------------------------------------------ teclado y foco

bool frmp110a::atajo(int tecla) {
    // R opens the register locality chooser only while its code field is enabled; like A and L it
    // is consumed either way.
    switch (tecla) {
    case Qt::Key_A:
        if (domicilio_->campoCalle()->isEnabled()) {
            domicilio_->elegirCalle();
            domicilio_->campoNombreCalle()->setFocus();
        }
        return true;
    case Qt::Key_L:
        if (domicilio_->campoLocalidad()->isEnabled()) {
            domicilio_->elegirLocalidad();
            cmdSiguiente_->setFocus();
        }
        return true;
    case Qt::Key_R:
        if (msknLocaRegCom_->isEnabled()) selectorLocalidadRegistro();
        return true;
    default: return false;
    }
}

// A left press on the register locality button opens the chooser and is swallowed, so the button
// itself never sees that press; every other event goes to the base filter.
bool frmp110a::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cmdSeleccionarLocaRegCom_ && evento->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (msknLocaRegCom_->isEnabled()) selectorLocalidadRegistro();
        return true;
    }
    return FormularioInscripcion::eventFilter(objeto, evento);
}

void frmp110a::entrarCampo(QWidget* campo) {
    // On entry, the account and registration fields switch to digits-only editing.
    if (campo == txtnCtaCte_ || campo == txtnInscripcion_) entrarNumeroConBarra(static_cast<QLineEdit*>(campo));
}

// Dispatches by field: CUIT lookup, number formatting, date checks, register locality lookup, and
// otherwise the partner CUIT check.
void frmp110a::salirCampo(QWidget* campo, QWidget*) {
    if (campo == mskCuit_) {
        salirCuit();
    } else if (campo == txtnCtaCte_ || campo == txtnInscripcion_) {
        salirNumeroConBarra(static_cast<QLineEdit*>(campo));
    } else if (campo == fudfInicioAct_ || campo == fudfContSocial_ || campo == fudcCierreEjer_) {
        salirFecha(campo);
    } else if (campo == fudfInscRegCom_) {
        // Sin fecha de inscripción no hay número ni localidad del registro.
        if (salirFecha(campo) && fudfInscRegCom_->vacio()) {
            txtcInscRegCom_->clear();
            AsignarTextoMascara(msknLocaRegCom_, QString());
            lblLocaRegCom_->clear();
        }
    } else if (campo == msknLocaRegCom_) {
        mostrarLocalidadRegistro();
    } else {
        // Any other field is compared with the partner CUIT fields; a non-empty partner CUIT
        // failing ValidarCuit is reported and flagged, and an empty one passes.
        for (QLineEdit* c : msknCuitSoc_) {
            if (campo != c) continue;
            const QString d = padron::digitos(c->text());
            if (!d.isEmpty() && !ValidarCuit(d)) {
                mostrarMensaje(QStringLiteral("Cuit inválido."), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
                SenalarError(c);
            }
        }
    }
}

// La cuenta corriente y la inscripción se escriben sin barra, siete cifras a lo sumo.
void frmp110a::entrarNumeroConBarra(QLineEdit* campo) {
    // The digits are taken before the field changes, so the shown text is replaced by its digits
    // alone, selected for overwriting.
    const QString d = padron::digitos(campo->text());
    campo->setMaxLength(7);
    // The validator is parented to the field and removed again in salirNumeroConBarra.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), campo));
    campo->setText(d);
    campo->selectAll();
}

void frmp110a::salirNumeroConBarra(QLineEdit* campo) {
    const QString d = padron::digitos(campo->text());
    // Detached before deletion so the field is never left pointing at a deleted validator; a field
    // without one is left alone.
    if (auto* v = campo->validator()) {
        campo->setValidator(nullptr);
        delete v;
    }
    // The limit goes back to 8 so the text from conBarra fits.
    campo->setMaxLength(8);
    campo->setText(conBarra(d));
    // A single digit, e.g. "5", is reported and flagged; an empty field or two to seven digits
    // pass here.
    if (d.size() == 1) {
        mostrarMensaje(campo == txtnCtaCte_ ? QStringLiteral("Cuenta corriente incorrecta.") : QStringLiteral("Número de inscripción incorrecto."),
                       Icono::Critico, Botones::Aceptar, kTituloInicio);
        SenalarError(campo);
    }
}

// Returns whether the field holds an acceptable value. The closing date is valid when empty or
// when leerCierreEjercicio parses it, and a parsed value is rewritten in standard text. Other
// dates ask the field itself.
bool frmp110a::salirFecha(QWidget* campo) {
    bool valida = true;
    if (campo == fudcCierreEjer_) {
        const QString t = fudcCierreEjer_->text().trimmed();
        const auto cierre = leerCierreEjercicio(t);
        valida = t.isEmpty() || cierre.has_value();
        if (cierre) fudcCierreEjer_->setText(textoCierreEjercicio(*cierre));
    } else {
        valida = static_cast<CampoFecha*>(campo)->valida();
    }
    if (valida) return true;
    mostrarMensaje(kFechaNoValida, Icono::Critico, Botones::Aceptar, kTituloInicio);
    SenalarError(campo);
    return false;
}

// ------------------------------------------------------------------ estado de la pantalla

void frmp110a::limpiar(bool cuitTambien) {
    // Resets every field under limpiando_. aplicarFormaJuridica and aplicarContabilidad then apply
    // their rules to the reset values, and the employee field is disabled last.
    limpiando_ = true;
    elegirPestana(0);
    if (cuitTambien) AsignarTextoMascara(mskCuit_, QString());
    lblContribuyente_->clear();
    for (CampoFecha* f : {fudfInicioAct_, fudfContSocial_, fudfInscRegCom_}) f->setFecha(QDate());
    for (QLineEdit* c : {msknDocum_, msknQLocales_, msknAnoDura_, msknLocaRegCom_, msknQEmpl_}) AsignarTextoMascara(c, QString());
    for (QLineEdit* c : {txtnCtaCte_, txtnInscripcion_, fudcCierreEjer_, txtcInscRegCom_, txtcLugConta_}) c->clear();
    lblLocaRegCom_->clear();
    for (QComboBox* c : {cbonTipoDocum_, cbonForJuridica_, cbonTipoIVA_}) c->setCurrentIndex(0);
    // Unchecking a checked employee item fires impuestoMarcado, which blanks the count; an item
    // already unchecked fires nothing.
    for (int i = 0; i < lstImpuesto_->count(); ++i) lstImpuesto_->item(i)->setCheckState(Qt::Unchecked);
    chkLContab_->setChecked(false);
    for (int i = 0; i < kSocios; ++i) {
        const auto n = std::size_t(i);
        for (QLineEdit* c : {txtcAyNSoc_[n], txtcFuncSoc_[n], txtcDomiSoc_[n]}) c->clear();
        AsignarTextoMascara(msknCuitSoc_[n], QString());
    }
    domicilio_->limpiar();
    selector_->limpiar();
    aplicarFormaJuridica();
    aplicarContabilidad();
    // Disabled explicitly because the unchecking above emits no signal when the employee item was
    // already unchecked.
    msknQEmpl_->setEnabled(false);
    lblQEmpl_->setEnabled(false);
    limpiando_ = false;
}

void frmp110a::aplicarFormaJuridica() {
    // The entity counts as a company unless index + 1 equals kUnipersonal. In that case the
    // contract, register and partner fields are cleared, their frames disabled and the partners
    // page hidden.
    const bool sociedad = cbonForJuridica_->currentIndex() + 1 != kUnipersonal;
    if (!sociedad) {
        fudfContSocial_->setFecha(QDate());
        AsignarTextoMascara(msknAnoDura_, QString());
        fudcCierreEjer_->clear();
        fudfInscRegCom_->setFecha(QDate());
        txtcInscRegCom_->clear();
        AsignarTextoMascara(msknLocaRegCom_, QString());
        lblLocaRegCom_->clear();
        for (int i = 0; i < kSocios; ++i) {
            const auto n = std::size_t(i);
            for (QLineEdit* c : {txtcAyNSoc_[n], txtcFuncSoc_[n], txtcDomiSoc_[n]}) c->clear();
            AsignarTextoMascara(msknCuitSoc_[n], QString());
        }
    }
    fraContrato_->setEnabled(sociedad);
    fraRegistro_->setEnabled(sociedad);
    fraSocios_->setVisible(sociedad);
}

void frmp110a::impuestoMarcado(QListWidgetItem* item) {
    // Only the employee tax item matters. Checking it enables the count and, outside programmatic
    // fills, moves focus there; unchecking it blanks the count.
    if (item->data(Qt::UserRole).toInt() != kImpuestoEmpleados) return;
    const bool si = item->checkState() == Qt::Checked;
    msknQEmpl_->setEnabled(si);
    lblQEmpl_->setEnabled(si);
    if (!si) AsignarTextoMascara(msknQEmpl_, QString());
    else if (!limpiando_) msknQEmpl_->setFocus();
}

void frmp110a::aplicarContabilidad() {
    const bool si = chkLContab_->isChecked();
    txtcLugConta_->setEnabled(si);
    lblLugConta_->setEnabled(si);
}

// Only a positive code is looked up. When no locality comes back, including for an empty or 0
// code, the code is blanked and the name cleared, so only known localities stay in the field.
void frmp110a::mostrarLocalidadRegistro() {
    const auto codigo = numeroDeCampo(msknLocaRegCom_->text());
    std::optional<domicilio::Localidad> localidad;
    if (codigo.value_or(0) > 0) {
        ManejadorEstandar m(kTituloInicio, QStringLiteral("8264Loca"));
        m.paso([&] { localidad = domicilio::buscarLocalidad(bd(), *codigo); });
    }
    if (!localidad) AsignarTextoMascara(msknLocaRegCom_, QString());
    lblLocaRegCom_->setText(localidad ? localidad->nombre : QString());
}

// ------------------------------------------------------------------ contribuyente

void frmp110a::salirCuit() {
    const QString numero = padron::digitos(mskCuit_->text());
    // No digits means nothing to look up, so a blank CUIT is silent.
    if (numero.isEmpty()) return;
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, kTituloInicio);
        SenalarError(mskCuit_);
        return;
    }
    std::optional<InicioLeido> leido;
    ManejadorEstandar m(kTituloInicio, QStringLiteral("LeerInicioActiv"));
    // A false return from the guarded read ends here; an empty optional means no record and is
    // reported as not found.
    if (!m.paso([&] { leido = leerInicio(bd(), numero.toLongLong()); })) return;
    if (!leido) {
        mostrarMensaje(QStringLiteral("Contribuyente no encontrado."), Icono::Critico, Botones::Aceptar, kTituloInicio);
        SenalarError(mskCuit_);
        return;
    }
    // An already loaded contributor is not reloaded, so the user's edits survive leaving the CUIT
    // field again.
    if (!lblContribuyente_->text().isEmpty()) return;
    mostrar(*leido);
}

// Writes the CUIT under limpiando_ and clears the name so the guard in salirCuit lets the record
// load.
void frmp110a::mostrarContribuyente(qint64 cuit) {
    limpiando_ = true;
    AsignarTextoMascara(mskCuit_, Cuit(cuit).digitos());
    limpiando_ = false;
    lblContribuyente_->clear();
    salirCuit();
}

void frmp110a::mostrar(const InicioLeido& leido) {
    // Resets everything but the CUIT, then fills under limpiando_; the tax items follow the stored
    // codes even without a stored row.
    limpiar(false);
    limpiando_ = true;
    const InicioActividades& d = leido.datos;
    for (int i = 0; i < lstImpuesto_->count(); ++i) {
        QListWidgetItem* item = lstImpuesto_->item(i);
        item->setCheckState(d.impuestos.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
    if (leido.hayFila) {
        fudfInicioAct_->setFecha(d.inicio);
        domicilio_->mostrar(d.real);
        // The stored form is 1-based and clamped into the list, e.g. 2 selects index 1 and 0
        // selects index 0.
        cbonForJuridica_->setCurrentIndex(std::clamp(d.formaJuridica - 1, 0, cbonForJuridica_->count() - 1));
        AsignarTextoMascara(msknQLocales_, d.locales ? QString::number(d.locales) : QString());
        fudfContSocial_->setFecha(d.contrato);
        AsignarTextoMascara(msknAnoDura_, d.duracion ? QString::number(d.duracion) : QString());
        fudcCierreEjer_->setText(textoCierreEjercicio(d.cierreEjercicio));
        fudfInscRegCom_->setFecha(d.inscripcionRegistro);
        txtcInscRegCom_->setText(d.numeroRegistro);
        AsignarTextoMascara(msknLocaRegCom_, d.localidadRegistro ? QString::number(d.localidadRegistro) : QString());
        // Turns the stored register code into its name, blanking the code when the lookup returns
        // nothing.
        mostrarLocalidadRegistro();
        AsignarTextoMascara(msknQEmpl_, d.empleados ? QString::number(d.empleados) : QString());
        chkLContab_->setChecked(d.contabilidad);
        txtcLugConta_->setText(d.lugarContabilidad);
        cbonTipoDocum_->setCurrentIndex(std::clamp(d.tipoDocumento - 1, 0, cbonTipoDocum_->count() - 1));
        AsignarTextoMascara(msknDocum_, d.documento ? QString::number(*d.documento) : QString());
        // A missing account or registration number is shown as conBarra(0).
        txtnCtaCte_->setText(conBarra(d.cuentaCorriente.value_or(0)));
        cbonTipoIVA_->setCurrentIndex(std::clamp(d.tipoIva - 1, 0, cbonTipoIVA_->count() - 1));
        txtnInscripcion_->setText(conBarra(d.inscripcion.value_or(0)));
    }
    selector_->mostrarActividades(d.actividades);
    // Partners fill every slot whether or not hayFila is set, and a zero CUIT shows as empty.
    for (int i = 0; i < kSocios; ++i) {
        const auto n = std::size_t(i);
        const Socio& s = d.socios[n];
        txtcAyNSoc_[n]->setText(s.nombre);
        AsignarTextoMascara(msknCuitSoc_[n], s.cuit ? Cuit(s.cuit).digitos() : QString());
        txtcFuncSoc_[n]->setText(s.funcion);
        txtcDomiSoc_[n]->setText(s.domicilio);
    }
    // Reapplied because setChecked above emits toggled only when the state actually changes.
    aplicarContabilidad();
    const bool empleados = d.impuestos.contains(kImpuestoEmpleados);
    msknQEmpl_->setEnabled(empleados);
    lblQEmpl_->setEnabled(empleados);
    lblContribuyente_->setText(leido.razonSocial);
    limpiando_ = false;
}

void frmp110a::selectorContribuyentes() {
    limpiar(true);
    cmdImprimir_->setEnabled(false);
    elegirContribuyente();
    lblContribuyente_->clear();
    // The lookup runs only if the chooser left digits in the CUIT field.
    if (!padron::digitos(mskCuit_->text()).isEmpty()) salirCuit();
    mskCuit_->setFocus();
}

void frmp110a::selectorLocalidadRegistro() {
    frmPLocalidades selector(this);
    // The chooser runs modally; afterwards the code field, name label and both hidden labels go to
    // LeerLocalidad, and focus moves to the regime list.
    selector.exec();
    LeerLocalidad(msknLocaRegCom_, lblLocaRegCom_, postalRegistro_, provinciaRegistro_);
    activateWindow();
    cbonTipoIVA_->setFocus();
}

// ------------------------------------------------------------------ grabar e imprimir

InicioActividades frmp110a::datosPantalla() const {
    InicioActividades d;
    d.cuit = Cuit(padron::digitos(mskCuit_->text()).toLongLong());
    d.inicio = fudfInicioAct_->fecha();
    d.real = domicilio_->datos();
    d.formaJuridica = cbonForJuridica_->currentIndex() + 1;
    d.locales = numeroDeCampo(msknQLocales_->text()).value_or(0);
    d.contrato = fudfContSocial_->fecha();
    d.duracion = numeroDeCampo(msknAnoDura_->text()).value_or(0);
    // An unreadable closing date is stored as 0.
    d.cierreEjercicio = leerCierreEjercicio(fudcCierreEjer_->text()).value_or(0);
    d.inscripcionRegistro = fudfInscRegCom_->fecha();
    d.numeroRegistro = txtcInscRegCom_->text();
    d.localidadRegistro = numeroDeCampo(msknLocaRegCom_->text()).value_or(0);
    d.empleados = numeroDeCampo(msknQEmpl_->text()).value_or(0);
    d.contabilidad = chkLContab_->isChecked();
    d.lugarContabilidad = txtcLugConta_->text();
    d.tipoDocumento = cbonTipoDocum_->currentIndex() + 1;
    // The document stays optional, unlike most numbers here, which default to 0.
    d.documento = numeroDeCampo(msknDocum_->text());
    d.cuentaCorriente = numeroConBarra(txtnCtaCte_->text());
    d.tipoIva = cbonTipoIVA_->currentData().toInt() + 1;
    d.inscripcion = numeroConBarra(txtnInscripcion_->text());
    d.actividades = padron::actividadesAGrabar(selector_->filas());
    for (int i = 0; i < lstImpuesto_->count(); ++i)
        if (lstImpuesto_->item(i)->checkState() == Qt::Checked) d.impuestos.append(lstImpuesto_->item(i)->data(Qt::UserRole).toInt());
    for (int i = 0; i < kSocios; ++i) {
        const auto n = std::size_t(i);
        d.socios[n] = {txtcAyNSoc_[n]->text(), numeroDeCampo(msknCuitSoc_[n]->text()).value_or(0), txtcFuncSoc_[n]->text(),
                       txtcDomiSoc_[n]->text()};
    }
    return d;
}

// Shows the message, selects the named tab and flags the widget mapped from the field; for Socio,
// falla.socio picks that partner's name field.
void frmp110a::senalar(const FallaInicio& falla) {
    mostrarMensaje(falla.texto, falla.icono, Botones::Aceptar, falla.titulo);
    if (falla.pestana != PestanaInicio::Ninguna) elegirPestana(int(falla.pestana));
    QWidget* campo = nullptr;
    switch (falla.campo) {
    case CampoInicio::Cuit: campo = mskCuit_; break;
    case CampoInicio::Inicio: campo = fudfInicioAct_; break;
    case CampoInicio::NombreCalle: campo = domicilio_->campoNombreCalle(); break;
    case CampoInicio::PrimeraActividad: campo = selector_->campoCodigo(0); break;
    case CampoInicio::Localidad: campo = domicilio_->campoLocalidad(); break;
    case CampoInicio::Locales: campo = msknQLocales_; break;
    case CampoInicio::LugarContabilidad: campo = txtcLugConta_; break;
    case CampoInicio::Impuestos: campo = lstImpuesto_; break;
    case CampoInicio::Empleados: campo = msknQEmpl_; break;
    case CampoInicio::Documento: campo = msknDocum_; break;
    case CampoInicio::Contrato: campo = fudfContSocial_; break;
    case CampoInicio::InscripcionRegistro: campo = fudfInscRegCom_; break;
    case CampoInicio::NumeroRegistro: campo = txtcInscRegCom_; break;
    case CampoInicio::LocalidadRegistro: campo = msknLocaRegCom_; break;
    case CampoInicio::Socio: campo = txtcAyNSoc_[std::size_t(falla.socio)]; break;
    }
    SenalarError(campo);
}

void frmp110a::actualizar() {
    const InicioActividades d = datosPantalla();
    // Every failure is reported in turn, each with its own message and flag, before returning.
    // Rates are checked only when there are no failures, and the data is saved only when the rates
    // are also right.
    const auto fallas = validarInicio(d);
    for (const FallaInicio& f : fallas) senalar(f);
    if (!fallas.isEmpty()) return;
    if (const int fila = selector_->primeraAlicuotaErronea(); fila >= 0) {
        elegirPestana(int(PestanaInicio::Actividades));
        selector_->senalarAlicuotaErronea(fila);
        return;
    }
    if (grabarInicio(bd(), d)) cmdImprimir_->setEnabled(true);
}

void frmp110a::imprimir() {
    // Printing is disabled here and enabled again only by a successful save.
    cmdImprimir_->setEnabled(false);
    sbr110_->showMessage(QStringLiteral("Generando impresión..."));
    SalidaVentana salida(true, this);
    // Prints by the CUIT in the field, not by the data from datosPantalla.
    imprimirInicio(bd(), Cuit(padron::digitos(mskCuit_->text()).toLongLong()), salida);
    volverDeLaVistaPrevia();
    sbr110_->clearMessage();
}

}  // namespace rvx
