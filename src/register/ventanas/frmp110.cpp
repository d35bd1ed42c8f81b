/*
 * Runs the direct-contributor register screen: the user types a C.U.I.T., and leaving that field
 * validates it and loads the record into the razón social field, the shared address block and the
 * activity selector. After a load, existe_ decides which commands work: Agregar for a new
 * C.U.I.T., Modificar and Eliminar for one already registered; entering the C.U.I.T. field again
 * turns them off until it is left. cuit_, cuitLeido_ and periodos_ keep what was loaded, so saving
 * writes the shown C.U.I.T. with its stored agent periods, while limpiando_ silences the C.U.I.T.
 * change handler whenever the code itself rewrites fields. An event filter on the dialog and its
 * children turns Ctrl+C, Ctrl+A and Ctrl+L into the contributor, street and locality selectors.
 */
#include "register/ventanas/frmp110.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/dialogo.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/ayuda.h"
#include "register/ventanas/bloquedomicilio.h"
#include "register/ventanas/selectoractividades.h"

namespace rvx {

namespace {

constexpr int kTemaAyuda = 2;
// Tab indices follow the order armar adds the pages: address first, activities second.
constexpr int kPestanaDomicilio = 0;
constexpr int kPestanaActividades = 1;

// Function-local static holding the opener for the start-of-activities form; it starts empty, and
// agregar asks nothing while it stays empty.
frmp110::AbrirInicio& formularioInicio() {
    static frmp110::AbrirInicio abrir;
    return abrir;
}

}  // namespace

// Stored for the whole process and read by agregar at save time, so one registration serves every
// frmp110.
void frmp110::setFormularioInicio(AbrirInicio abrir) { formularioInicio() = std::move(abrir); }

// Order matters: armar creates the widgets, the enable calls start with the address locked and all
// three commands off, and instalarFiltros runs last so findChildren sees every widget built so
// far.
frmp110::frmp110(QWidget* padre) : Dialogo(QStringLiteral("frmp110"), padron::kTituloContribuyentes, kTemaAyuda, padre) {
    const CursorEspera espera;
    armar();
    habilitarDomicilio(false);
    habilitarBotones(false, false);
    elegirPestana(kPestanaDomicilio);
    instalarFiltros();
    // El texto de carga del menú queda en la principal solo mientras la ventana se arma.
    mensajePrincipal(QString());
}

void frmp110::armar() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 10, 10, 8);
    cuerpo->setSpacing(8);
    raiz->addLayout(cuerpo);

    // C.U.I.T. y razón social.
    auto* arriba = new QHBoxLayout;
    MECuit_ = Campo(this, "MECuit", 0, QStringLiteral("99-99999999-9"));
    auto* lblCuit = Rotulo(this, QStringLiteral("C.U.I.T.:"), "lblCuit", MECuit_);
    cmdSeleccionar_ = BotonSelector(this, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    TxtRazon_ = Campo(this, "TxtRazon", 30);
    // Keeps the width Campo gave as the minimum and lifts the maximum, so the stretch factor in
    // the top row can widen the field.
    TxtRazon_->setMinimumWidth(TxtRazon_->width());
    TxtRazon_->setMaximumWidth(QWIDGETSIZE_MAX);
    auto* lblRazon = Rotulo(this, QStringLiteral("Razón Social:"), "lblRazon", TxtRazon_);
    arriba->addWidget(lblCuit);
    arriba->addWidget(MECuit_);
    arriba->addWidget(cmdSeleccionar_);
    arriba->addSpacing(12);
    arriba->addWidget(lblRazon);
    arriba->addWidget(TxtRazon_, 1);
    cuerpo->addLayout(arriba);

    // Pestañas.
    tbs110_ = new QTabWidget(this);
    tbs110_->setObjectName(QStringLiteral("tbs110"));
    // Default options: postal station, phone and selector buttons on, padrón names, and unknown
    // codes drop to 0 without opening a selector; addTab gives the block its parent.
    domicilio_ = new BloqueDomicilio(BloqueDomicilio::Opciones{});
    tbs110_->addTab(domicilio_, QStringLiteral("Domicilio Legal/Fiscal"));
    auto* fraActividades = new QWidget;
    fraActividades->setObjectName(QStringLiteral("fraActividades"));
    auto* capaActividades = new QVBoxLayout(fraActividades);
    capaActividades->setContentsMargins(6, 6, 6, 6);
    selector_ = new SelectorActividades(fraActividades);
    selector_->setMinimumSize(660, 410);
    capaActividades->addWidget(selector_);
    tbs110_->addTab(fraActividades, QStringLiteral("Actividades"));
    cuerpo->addWidget(tbs110_, 1);
    // Clicking a tab also goes through elegirPestana, which enables only that page.
    connect(tbs110_, &QTabWidget::currentChanged, this, &frmp110::elegirPestana);

    auto* navegacion = new QHBoxLayout;
    cmdAnterior_ = Boton(this, "cmdAnterior", QStringLiteral("< A&nterior"));
    cmdSiguiente_ = Boton(this, "cmdSiguiente", QStringLiteral("Si&guiente >"));
    navegacion->addStretch(1);
    navegacion->addWidget(cmdAnterior_);
    navegacion->addWidget(cmdSiguiente_);
    cuerpo->addLayout(navegacion);
    // El foco pasa al primer campo de la pestaña que se muestra: un Enter más no debe llegar a un botón.
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] {
        // elegirPestana ignores an index outside the tabs, so Anterior on the first page changes
        // nothing.
        elegirPestana(tbs110_->currentIndex() - 1);
        EnfocarPrimerCampo(tbs110_->currentWidget());
    });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] {
        elegirPestana(tbs110_->currentIndex() + 1);
        EnfocarPrimerCampo(tbs110_->currentWidget());
    });

    // Órdenes.
    CmdAgregar_ = Boton(this, "CmdAgregar", QStringLiteral("&Agregar"));
    CmdEliminar_ = Boton(this, "CmdEliminar", QStringLiteral("&Eliminar"));
    CmdModificar_ = Boton(this, "CmdModificar", QStringLiteral("&Modificar"));
    CmdAyuda_ = botonAyuda(this);
    CmdSalir_ = botonSalir(this);
    auto* abajo = Fila({CmdAgregar_, CmdEliminar_, CmdModificar_});
    abajo->addWidget(CmdAyuda_);
    abajo->addWidget(CmdSalir_);
    cuerpo->addLayout(abajo);
    connect(CmdAgregar_, &QPushButton::clicked, this, &frmp110::agregar);
    connect(CmdModificar_, &QPushButton::clicked, this, &frmp110::modificar);
    connect(CmdEliminar_, &QPushButton::clicked, this, &frmp110::eliminar);

    sbr110_ = new QStatusBar(this);
    sbr110_->setObjectName(QStringLiteral("sbr110"));
    sbr110_->setSizeGripEnabled(false);
    raiz->addWidget(sbr110_);
    selector_->setBarraEstado(sbr110_);

    // Las filas de actividades seleccionan su texto por su cuenta.
    sinSeleccionarAlEntrar(selector_);

    SoloMayusculas(TxtRazon_);
    // limpiar(false) keeps the name and drops cuitLeido_, so while a name is shown each keystroke
    // clears again, and leaving the field reads the new number even if it ends equal to the old
    // one.
    connect(MECuit_, &QLineEdit::textChanged, this, [this] {
        // Otro C.U.I.T. ya no es el contribuyente que se ve: se vacía todo menos C.U.I.T. y nombre.
        if (!limpiando_ && !TxtRazon_->text().isEmpty()) limpiar(false);
    });

    setTabOrder(MECuit_, TxtRazon_);
    setTabOrder(TxtRazon_, tbs110_);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmp110::instalarFiltros() {
    installEventFilter(this);
    // Only widgets existing at this moment get the filter; children created later are not covered.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(w)) continue;  // Esc en un menú lo cierra a él, no a la ventana
        w->installEventFilter(this);
    }
}

void frmp110::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // mostrada_ limits centring and the tree build to the first show; hiding and showing again
    // does nothing more.
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
    // El árbol se arma recién con la ventana a la vista, así se ve avanzar la barra de progreso.
    QTimer::singleShot(0, this, [this] {
        repaint();
        selector_->armarArbol();
    });
}

// ------------------------------------------------------------------ teclado y foco

// Los atajos de los selectores valen en cualquier control (Ctrl+C no copia: abre los contribuyentes).
bool frmp110::teclaDeVentana(QKeyEvent* tecla) {
    // Only Ctrl alone counts: Ctrl+Shift+C gives Control|Shift, which differs from Control, so it
    // returns false and the key goes on; keypad and other modifier bits are masked out first.
    const auto modificadores = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (modificadores != Qt::ControlModifier) return false;
    switch (tecla->key()) {
    case Qt::Key_C: selectorContribuyentes(); return true;
    case Qt::Key_A: domicilio_->elegirCalle(); return true;
    case Qt::Key_L: domicilio_->elegirLocalidad(); return true;
    default: return false;
    }
}

bool frmp110::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        // Applies to key presses on the dialog and on each filtered child, so the shortcuts work
        // whichever control has focus.
        if (teclaDeVentana(static_cast<QKeyEvent*>(evento))) return true;
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            // A left press on the contributor button is consumed here and never reaches the
            // button; presses elsewhere go on to the base filter.
            if (objeto != cmdSeleccionar_) break;
            selectorContribuyentes();
            return true;
        }
        break;
    default: break;
    }
    return Dialogo::eventFilter(objeto, evento);
}

void frmp110::entrarCampo(QWidget* campo) {
    // Entering the C.U.I.T. field turns all three commands off; salirCuit decides them again when
    // focus leaves.
    if (campo == MECuit_) habilitarBotones(false, false);
}

void frmp110::salirCampo(QWidget* campo, QWidget*) {
    // Leaving the C.U.I.T. field is what loads a contributor.
    if (campo == MECuit_) salirCuit();
}

// ------------------------------------------------------------------ estado de la pantalla

void frmp110::elegirPestana(int indice) {
    // Out-of-range indices are ignored. Example with two tabs and indice 1: page 0 disabled, page
    // 1 enabled, Anterior on, Siguiente off; disabled pages keep focus and Tab off hidden
    // controls.
    if (indice < 0 || indice >= tbs110_->count()) return;
    if (tbs110_->currentIndex() != indice) tbs110_->setCurrentIndex(indice);  // vuelve aquí por currentChanged
    for (int i = 0; i < tbs110_->count(); ++i) tbs110_->widget(i)->setEnabled(i == indice);
    cmdAnterior_->setEnabled(indice > 0);
    cmdSiguiente_->setEnabled(indice < tbs110_->count() - 1);
}

void frmp110::habilitarDomicilio(bool habilitar) {
    domicilio_->habilitar(habilitar);
}

void frmp110::habilitarBotones(bool agregar, bool modificarEliminar) {
    CmdAgregar_->setEnabled(agregar);
    CmdModificar_->setEnabled(modificarEliminar);
    CmdEliminar_->setEnabled(modificarEliminar);
}

void frmp110::limpiar(bool todo) {
    limpiando_ = true;
    // Primero la pestaña: si el foco estaba en una fila de actividades, sale de ella antes de vaciarla.
    elegirPestana(kPestanaDomicilio);
    domicilio_->limpiar();
    selector_->limpiar();
    periodos_ = {};
    if (todo) {
        AsignarTextoMascara(MECuit_, QString());
        TxtRazon_->clear();
        cuit_ = 0;
    }
    cuitLeido_ = false;
    limpiando_ = false;
}

void frmp110::mensajeEstado(const QString& texto) {
    // An empty text clears the status bar; the same text also goes to the main window's message.
    if (texto.isEmpty()) sbr110_->clearMessage();
    else sbr110_->showMessage(texto);
    mensajePrincipal(texto);
}

// ------------------------------------------------------------------ C.U.I.T.

void frmp110::salirCuit() {
    const QString numero = padron::digitos(MECuit_->text());
    // A blank C.U.I.T. leaves everything as is, with the commands still off from entrarCampo.
    if (numero.isEmpty()) return;
    // El mismo C.U.I.T. que ya se muestra no se vuelve a leer: se perdería lo escrito sin grabar.
    if (cuitLeido_ && numero.toLongLong() == cuit_) {
        // Example: an existing C.U.I.T. left unchanged gives Agregar off and Modificar and
        // Eliminar on; a new one gives the reverse.
        habilitarBotones(!existe_, existe_);
        return;
    }
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        SenalarError(MECuit_);
        return;
    }
    mostrarContribuyente(numero.toLongLong());
}

void frmp110::mostrarContribuyente(qint64 cuit) {
    const CursorEspera espera;
    padron::ContribuyenteLeido leido;
    ManejadorEstandar m(windowTitle(), QStringLiteral("Leer8264Con"));
    // If the read step fails, cuit_, the screen and the buttons stay as they were, so the commands
    // remain off.
    if (!m.paso([&] { leido = padron::leerContribuyente(bd(), cuit); })) return;

    cuit_ = cuit;
    // The address codes open only once a nonzero C.U.I.T. has been read.
    habilitarDomicilio(cuit != 0);
    existe_ = leido.datos.has_value();
    if (leido.datos) {
        mostrarDatos(*leido.datos);
        habilitarBotones(false, true);
    } else {
        // limpiar(false) runs before periodos_ and cuitLeido_ are set below, because it resets
        // both; the activities read for the C.U.I.T. are still shown afterwards.
        limpiar(false);
        habilitarBotones(true, false);
    }
    periodos_ = leido.periodos;
    selector_->mostrarActividades(leido.actividades);
    cuitLeido_ = true;
}

void frmp110::mostrarDatos(const padron::Contribuyente& c) {
    limpiando_ = true;
    TxtRazon_->setText(c.razonSocial);
    domicilio_->mostrar(c);
    limpiando_ = false;
}

// ------------------------------------------------------------------ grabar y eliminar

padron::Contribuyente frmp110::datosPantalla() const {
    padron::Contribuyente c;
    // Contribuyente derives from Domicilio: the cast assigns only the address part, then cuit_ and
    // the name fill the rest; cuit_ is the loaded number, not the text in the field.
    static_cast<domicilio::Domicilio&>(c) = domicilio_->datos();
    c.cuit = cuit_;
    c.razonSocial = TxtRazon_->text();
    return c;
}

bool frmp110::ValidarTodo() {
    // The four texts go in a fixed order: razón social, street name, locality code and the code of
    // the first activity row.
    const auto falla = padron::ValidarTodo({TxtRazon_->text(), domicilio_->campoNombreCalle()->text(), domicilio_->campoLocalidad()->text(),
                                            selector_->campoCodigo(0)->text()});
    if (!falla) return true;
    mostrarMensaje(falla->texto, falla->icono, Botones::Aceptar, falla->titulo);
    QWidget* campo = nullptr;
    switch (falla->campo) {
    case padron::CampoValidado::Razon: campo = TxtRazon_; break;
    case padron::CampoValidado::Calle: campo = domicilio_->campoNombreCalle(); break;
    case padron::CampoValidado::Localidad: campo = domicilio_->campoLocalidad(); break;
    case padron::CampoValidado::PrimeraActividad: campo = selector_->campoCodigo(0); break;
    }
    // The failing field's tab is shown before SenalarError so the field is visible and enabled
    // when it is marked.
    if (falla->pestana == padron::Pestana::Domicilio) elegirPestana(kPestanaDomicilio);
    else if (falla->pestana == padron::Pestana::Actividades) elegirPestana(kPestanaActividades);
    SenalarError(campo);
    return false;
}

// Cada alícuota se controla al salir de su campo; si un clic en un botón se adelantó al aviso, la
// grabación no sigue con una alícuota fuera de 0..99,99.
bool frmp110::alicuotasEnOrden() {
    const int fila = selector_->primeraAlicuotaErronea();
    if (fila < 0) return true;
    elegirPestana(kPestanaActividades);
    selector_->senalarAlicuotaErronea(fila);
    return false;
}

void frmp110::agregar() {
    // Checks stop at the first failure; the final true asks grabarContribuyente for a new record,
    // whereas modificar passes false.
    if (!ValidarTodo() || !alicuotasEnOrden()) return;
    if (!padron::grabarContribuyente(bd(), datosPantalla(), padron::actividadesAGrabar(selector_->filas()), periodos_, true))
        return;
    // After saving, C.U.I.T. and name stay while the rest clears; all commands stay off until the
    // C.U.I.T. field is left again.
    limpiar(false);
    habilitarBotones(false, false);
    CmdSalir_->setFocus();
    // The question is skipped when no opener was registered; any answer but Si leaves the dialog
    // open.
    if (!formularioInicio() || mostrarMensaje(QStringLiteral("¿Desea confeccionar el formulario de Inicio de Actividades?"), Icono::Pregunta,
                                              Botones::SiNo, QStringLiteral("Confirmación")) != Si)
        return;
    // Esta ventana se cierra y el formulario se abre después, como otra tarea del menú.
    const AbrirInicio abrir = formularioInicio();
    const QPointer<QWidget> padre = parentWidget();
    const qint64 cuit = cuit_;
    done(QDialog::Accepted);
    QTimer::singleShot(0, qApp, [abrir, padre, cuit] { abrir(padre, cuit); });
}

void frmp110::modificar() {
    if (!ValidarTodo() || !alicuotasEnOrden()) return;
    if (!padron::grabarContribuyente(bd(), datosPantalla(), padron::actividadesAGrabar(selector_->filas()), periodos_, false))
        return;
    // A modification keeps the screen and cuitLeido_, so leaving the same C.U.I.T. again does not
    // re-read and overwrite later edits.
    CmdSalir_->setFocus();
}

void frmp110::eliminar() {
    const QString nombre = TxtRazon_->text();
    // Nothing is deleted unless the user answers Si to the question built from the name.
    if (mostrarMensaje(padron::preguntaEliminar(nombre), Icono::Pregunta, Botones::SiNo, QStringLiteral("Confirmación")) != Si)
        return;
    bool eliminado = false;
    {
        // The wait cursor and status message last only for the deletion call; the block closes
        // before the result is checked.
        const CursorEspera espera;
        mensajeEstado(QStringLiteral("Eliminando registros de (%1)").arg(nombre));
        eliminado = padron::eliminarContribuyente(bd(), cuit_);
        mensajeEstado(QString());
    }
    if (!eliminado) return;
    // limpiar(true) also empties the C.U.I.T., since the deleted contributor can no longer be
    // shown.
    limpiar(true);
    habilitarBotones(false, false);
    CmdSalir_->setFocus();
}

// ------------------------------------------------------------------ selector de contribuyentes

void frmp110::selectorContribuyentes() {
    // El C.U.I.T. deja de ser el que se ve: nada de lo mostrado puede grabarse con él.
    limpiar(true);
    habilitarBotones(false, false);
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // limpiando_ keeps the C.U.I.T. filled in by the selector from clearing the name it fills at
    // the same time.
    limpiando_ = true;
    const bool elegido = LeerContribuyente(MECuit_, TxtRazon_);
    limpiando_ = false;
    // Also takes any street or locality a selector left, as after the address block's own
    // selectors.
    domicilio_->leerSeleccion();
    // After limpiar(true) cuitLeido_ is false, so salirCuit always validates and reads the chosen
    // C.U.I.T.
    if (elegido) salirCuit();  // se muestra como al salir del campo C.U.I.T.
}

}  // namespace rvx
