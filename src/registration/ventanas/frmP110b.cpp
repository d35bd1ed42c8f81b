/*
 * Builds and runs the altas-y-bajas screen for one contributor. It holds a real-address block, an
 * IVA regime list, and one grid row per tax with a check box the user cannot change, a movement
 * list and a date. It also holds an activity selector with extra movement and date columns.
 * Leaving the CUIT field calls salirCuit, which validates the number, reads the stored record and
 * hands it to mostrar to fill the screen. actualizar gathers the screen through datosPantalla,
 * validates it, saves it and only then enables printing. The per-row activity widgets live in
 * cboAltaBajaAct_ and fudAltaBajaAct_, indexed by selector row.
 */
#include "registration/ventanas/frmP110b.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "register/ventanas/bloquedomicilio.h"
#include "register/ventanas/selectoractividades.h"
#include "registration/formularios.h"

namespace rvx {

using namespace inscripcion;
using domicilio::numeroDeCampo;

namespace {

// Passed to the base constructor next to the window title.
constexpr int kTemaAyuda = 36;
// Compared against each row's renglon.codigo; only the matching row gets the employee label and
// field beside it, and its movement list decides whether they are enabled.
constexpr int kImpuestoEmpleados = 2;  // su alta pide la cantidad de empleados
// Used as a list index throughout; datosPantalla converts indexes back with Movimiento(index), so
// each list's order must match the enum's order.
const int kSinMovimiento = int(Movimiento::Ninguno);

// Fills the list from movimientos() and stores each entry's position as its item data, so the
// current index is directly a Movimiento value.
QComboBox* ListaMovimiento(QWidget* padre, const QString& nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    const QStringList m = movimientos();
    for (int i = 0; i < m.size(); ++i) c->addItem(m[i], i);
    return c;
}

CampoFecha* FechaMovimiento(QWidget* padre, const QString& nombre) {
    auto* f = new CampoFecha(padre);
    f->setObjectName(nombre);
    return f;
}

// An empty date field yields an empty string instead of its displayed text, so an unset date
// reaches the saved data as empty.
QString textoFecha(const CampoFecha* f) { return f->vacio() ? QString() : f->text(); }

}  // namespace

// The order matters: armar creates every widget (including the tax rows read from the database),
// the lists are loaded, limpiar(true) puts every field in its blank state, and terminarArmado runs
// last over the finished screen.
frmP110b::frmP110b(QWidget* padre) : FormularioInscripcion(QStringLiteral("frmP110b"), kTituloAltasBajas, kTemaAyuda, padre) {
    const CursorEspera espera;
    armar();
    {
        // The boolean returned by paso is not checked here, so construction goes on whether or not
        // the load step succeeds.
        ManejadorEstandar m(kTituloAltasBajas, QStringLiteral("Load"));
        m.paso([] { reflejarListas(bd()); });
    }
    limpiar(true);
    terminarArmado();
}

// ------------------------------------------------------------------ armado

void frmP110b::armar() {
    // The outer layout has no margins so the status bar added at the end spans the full width; the
    // padded body layout sits above it.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 10, 10, 8);
    cuerpo->setSpacing(8);
    raiz->addLayout(cuerpo);
    cuerpo->addWidget(armarMarcoContribuyente());

    auto* fraReal = new QGroupBox(QStringLiteral("Domicilio Real"));
    fraReal->setObjectName(QStringLiteral("fraDomicilioReal"));
    BloqueDomicilio::Opciones opciones;
    opciones.nombres = BloqueDomicilio::Opciones::Nombres::DomicilioReal;
    domicilio_ = new BloqueDomicilio(opciones, fraReal);
    auto* capaReal = new QVBoxLayout(fraReal);
    capaReal->addWidget(domicilio_);
    capaReal->addStretch(1);
    QWidget* impuestos = armarImpuestos();
    QWidget* actividades = armarActividades();
    // The button row is built before the tabs because armarPestanas receives it too.
    auto* abajo = armarOrdenes(QStringLiteral("Actuali&zar"), QStringLiteral("Im&primir"), "cmdSalir");
    // Tab pages are given in display order; limpiar's elegirPestana(0) returns to the address
    // page.
    cuerpo->addWidget(armarPestanas({{QStringLiteral("Domicilio"), fraReal},
                                     {QStringLiteral("Impuestos"), impuestos},
                                     {QStringLiteral("Actividades de la Empresa"), actividades}},
                                    abajo),
                      1);
    cuerpo->addLayout(abajo);

    sbr110_ = new QStatusBar(this);
    sbr110_->setObjectName(QStringLiteral("sbr110"));
    sbr110_->setSizeGripEnabled(false);
    raiz->addWidget(sbr110_);
    // The selector is handed this form's status bar, so the bar must exist before this call.
    selector_->setBarraEstado(sbr110_);
    sinSeleccionarAlEntrar(selector_);
    // Tab from the CUIT field goes to the tab strip rather than into a page's fields.
    setTabOrder(mskCuit_, TabStrip_);
    // A fixed size constraint sizes the dialog to its layout's size hint and stops the user from
    // resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Builds the regime list and a grid whose row 0 holds headings, so tax i from the database
// occupies grid row i + 1.
QWidget* frmP110b::armarImpuestos() {
    auto* fra = new QWidget;
    auto* capa = new QVBoxLayout(fra);
    capa->setContentsMargins(0, 0, 0, 0);

    auto* fraIva = new QGroupBox(QStringLiteral("Régimen ante el IVA"), fra);
    fraIva->setObjectName(QStringLiteral("fraIva"));
    cbonTipoIVA_ = new QComboBox(fraIva);
    cbonTipoIVA_->setObjectName(QStringLiteral("cbonTipoIVA"));
    const QStringList regimenes = regimenesIva();
    // Each regime's item data is its position; the stored regime is that position + 1 (see mostrar
    // and datosPantalla).
    for (int i = 0; i < regimenes.size(); ++i) cbonTipoIVA_->addItem(regimenes[i], i);
    auto* filaIva = new QHBoxLayout(fraIva);
    filaIva->addWidget(Rotulo(fraIva, QStringLiteral("Régimen:"), "lblTipoIVA", cbonTipoIVA_));
    filaIva->addWidget(cbonTipoIVA_);
    filaIva->addStretch(1);
    capa->addWidget(fraIva);

    auto* fraImpuestos = new QGroupBox(QStringLiteral("Impuestos"), fra);
    fraImpuestos->setObjectName(QStringLiteral("fraImpuestos"));
    auto* g = new QGridLayout(fraImpuestos);
    g->setHorizontalSpacing(10);
    g->addWidget(Rotulo(fraImpuestos, QStringLiteral("Movimiento"), "lblMovimiento"), 0, 1);
    g->addWidget(Rotulo(fraImpuestos, QStringLiteral("Fecha"), "lblFecha"), 0, 2);
    // The employee field and label are created up front but placed in the grid only beside the row
    // whose code is kImpuestoEmpleados.
    msknQEmpl_ = Campo(fraImpuestos, "msknQEmpl", 0, QStringLiteral("9999"));
    lblQEmpl_ = Rotulo(fraImpuestos, QStringLiteral("Empleados"), "lblQEmpl", msknQEmpl_);
    QList<RenglonImpuesto> renglones;
    {
        ManejadorEstandar m(kTituloAltasBajas, QStringLiteral("Impuesto"));
        // The result of paso is not checked; the loop below runs over whatever renglones holds
        // afterwards, possibly nothing.
        m.paso([&] { renglones = renglonesImpuesto(bd()); });
    }
    // Tab order is chained from the regime list through each row's movement and date, with the
    // employee field after its own row, so keyboard travel follows the grid from top to bottom.
    QWidget* anterior = cbonTipoIVA_;
    for (int i = 0; i < renglones.size(); ++i) {
        LineaImpuesto l;
        l.renglon = renglones[i];
        // La casilla sólo muestra lo que el contribuyente tiene: no se toca ni toma el foco.
        l.casilla = new QCheckBox(renglones[i].descripcion, fraImpuestos);
        l.casilla->setObjectName(QStringLiteral("chkImpuesto(%1)").arg(i));
        l.casilla->setFocusPolicy(Qt::NoFocus);
        l.casilla->setAttribute(Qt::WA_TransparentForMouseEvents);
        l.movimiento = ListaMovimiento(fraImpuestos, QStringLiteral("cboAltaBaja(%1)").arg(i));
        l.fecha = FechaMovimiento(fraImpuestos, QStringLiteral("fudAltaBaja(%1)").arg(i));
        g->addWidget(l.casilla, i + 1, 0);
        g->addWidget(l.movimiento, i + 1, 1);
        g->addWidget(l.fecha, i + 1, 2);
        setTabOrder(anterior, l.movimiento);
        setTabOrder(l.movimiento, l.fecha);
        anterior = l.fecha;
        // Only this row puts the employee widgets in columns 3 and 4 and links its movement
        // changes to movimientoEmpleados.
        if (l.renglon.codigo == kImpuestoEmpleados) {
            g->addWidget(lblQEmpl_, i + 1, 3);
            g->addWidget(msknQEmpl_, i + 1, 4);
            setTabOrder(l.fecha, msknQEmpl_);
            anterior = msknQEmpl_;
            connect(l.movimiento, &QComboBox::currentIndexChanged, this, &frmP110b::movimientoEmpleados);
        }
        lineas_.append(l);
    }
    // Column 5 and the row after the last tax absorb spare space, keeping the rows packed at the
    // top left; with 3 taxes the stretching row is 4.
    g->setColumnStretch(5, 1);
    g->setRowStretch(int(renglones.size()) + 1, 1);
    capa->addWidget(fraImpuestos, 1);
    return fra;
}

QWidget* frmP110b::armarActividades() {
    auto* fra = new QWidget;
    auto* capa = new QVBoxLayout(fra);
    capa->setContentsMargins(0, 0, 0, 0);
    selector_ = new SelectorActividades(fra);
    selector_->setMinimumSize(820, 420);
    capa->addWidget(selector_, 1);
    // La columna cabe su lista y su título.
    QComboBox* muestra = ListaMovimiento(fra, QString());
    // The width is the larger of a sample list's size hint and the heading text plus 8 pixels (a
    // hint of 90 against a heading of 70 + 8 gives 90); the sample is deleted right after
    // measuring.
    const int anchoLista = std::max(muestra->sizeHint().width(), muestra->fontMetrics().horizontalAdvance(QStringLiteral("Movimiento")) + 8);
    delete muestra;
    // The selector calls this factory with each row's panel; widgets are appended in call order,
    // so index i in cboAltaBajaAct_ matches row i as long as rows are built in order from 0.
    selector_->agregarColumna(QStringLiteral("Movimiento"), anchoLista, [this](QWidget* panel, int fila) {
        cboAltaBajaAct_.append(ListaMovimiento(panel, QStringLiteral("cboAltaBajaAct(%1)").arg(fila)));
        return cboAltaBajaAct_.last();
    });
    // The column width comes from a temporary date field with default settings.
    selector_->agregarColumna(QStringLiteral("Fecha"), CampoFecha().width(), [this](QWidget* panel, int fila) {
        fudAltaBajaAct_.append(FechaMovimiento(panel, QStringLiteral("fudAltaBajaAct(%1)").arg(fila)));
        return fudAltaBajaAct_.last();
    });
    // Al quitar una fila, su movimiento y su fecha suben con ella; la última queda en "--" con hoy.
    connect(selector_, &SelectorActividades::filaCopiada, this, [this](int destino, int origen) {
        cboAltaBajaAct_[destino]->setCurrentIndex(cboAltaBajaAct_[origen]->currentIndex());
        fudAltaBajaAct_[destino]->setText(fudAltaBajaAct_[origen]->text());
    });
    connect(selector_, &SelectorActividades::filaVaciada, this, [this](int fila) {
        // An emptied row goes back to no movement with today's date, the same values limpiar gives
        // the tax rows.
        cboAltaBajaAct_[fila]->setCurrentIndex(kSinMovimiento);
        fudAltaBajaAct_[fila]->setFecha(hoy());
    });
    return fra;
}

// The tree is built only on the first show, and a zero-delay timer defers armarArbol until the
// show event has been handled.
void frmP110b::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    QTimer::singleShot(0, this, [this] { selector_->armarArbol(); });
}

// ------------------------------------------------------------------ teclado

bool frmP110b::atajo(int tecla) {
    // A and L are consumed even when their target field is disabled; any other key returns false
    // and is left to the caller.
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
            // After a locality is picked, focus moves to cmdSiguiente_.
            cmdSiguiente_->setFocus();
        }
        return true;
    default: return false;
    }
}

// Only leaving the CUIT field triggers work; the destination widget is ignored.
void frmP110b::salirCampo(QWidget* campo, QWidget*) {
    if (campo == mskCuit_) salirCuit();
}

// ------------------------------------------------------------------ estado de la pantalla

void frmP110b::limpiar(bool cuitTambien) {
    // limpiando_ stays set for the whole reset and is lowered only at the end, marking these
    // changes as programmatic for any code that checks it.
    limpiando_ = true;
    elegirPestana(0);
    if (cuitTambien) AsignarTextoMascara(mskCuit_, QString());
    lblContribuyente_->clear();
    domicilio_->limpiar();
    cbonTipoIVA_->setCurrentIndex(0);
    for (LineaImpuesto& l : lineas_) {
        l.casilla->setChecked(false);
        // Moving the employee row to no movement fires movimientoEmpleados only if its index
        // actually changes.
        l.movimiento->setCurrentIndex(kSinMovimiento);
        l.fecha->setFecha(hoy());
    }
    // The saved count is zeroed and the field is blanked and disabled explicitly, because the
    // index change above emits nothing when the row was already at no movement.
    empleadosGuardados_ = 0;
    AsignarTextoMascara(msknQEmpl_, QString());
    habilitarEmpleados(false);
    selector_->limpiar();  // cada fila vuelve a "--" con la fecha de hoy
    limpiando_ = false;
}

void frmP110b::habilitarEmpleados(bool si) {
    msknQEmpl_->setEnabled(si);
    lblQEmpl_->setEnabled(si);
}

// The employee field is enabled only while the employee row's movement is Alta. Choosing Alta
// restores empleadosGuardados_, or leaves the field blank when that is 0, and any other movement
// blanks it. For example, with 12 stored, Alta shows "12" and switching back shows nothing.
void frmP110b::movimientoEmpleados() {
    for (const LineaImpuesto& l : lineas_) {
        if (l.renglon.codigo != kImpuestoEmpleados) continue;
        const bool alta = l.movimiento->currentIndex() == int(Movimiento::Alta);
        habilitarEmpleados(alta);
        AsignarTextoMascara(msknQEmpl_, alta && empleadosGuardados_ ? QString::number(empleadosGuardados_) : QString());
    }
}

// ------------------------------------------------------------------ contribuyente

void frmP110b::salirCuit() {
    const QString numero = padron::digitos(mskCuit_->text());
    // No digits means there is nothing to look up, so leaving the field blank is silent.
    if (numero.isEmpty()) return;
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, kTituloAltasBajas);
        SenalarError(mskCuit_);
        return;
    }
    std::optional<AltasBajasLeido> leido;
    ManejadorEstandar m(kTituloAltasBajas, QStringLiteral("LeerInicioActiv"));
    // A false return from the guarded read ends here with nothing shown; an empty optional
    // afterwards means no record and is reported as not found.
    if (!m.paso([&] { leido = leerAltasBajas(bd(), numero.toLongLong()); })) return;
    if (!leido) {
        mostrarMensaje(QStringLiteral("Contribuyente no encontrado."), Icono::Critico, Botones::Aceptar, kTituloAltasBajas);
        SenalarError(mskCuit_);
        return;
    }
    // The screen is filled only while no contributor name is showing, so leaving the field again
    // for an already loaded contributor does not reset the user's edits through mostrar's limpiar.
    if (lblContribuyente_->text().isEmpty()) mostrar(*leido);
}

// Starts from a reset that keeps the CUIT, then fills everything under limpiando_. The check boxes
// follow the stored tax codes whether or not hayFila is set, while the address, regime and
// employee count need a stored row.
void frmP110b::mostrar(const AltasBajasLeido& leido) {
    limpiar(false);
    limpiando_ = true;
    for (LineaImpuesto& l : lineas_) l.casilla->setChecked(leido.impuestos.contains(l.renglon.codigo));
    if (leido.hayFila) {
        domicilio_->mostrar(leido.real);
        // The stored regime is 1-based. It is shifted to an index and clamped, so 3 selects index
        // 2, while 0 selects the first entry and a value past the list selects the last.
        cbonTipoIVA_->setCurrentIndex(std::clamp(leido.tipoIva - 1, 0, cbonTipoIVA_->count() - 1));
        // Kept so movimientoEmpleados can bring the count back when the employee tax is set to
        // Alta.
        empleadosGuardados_ = leido.empleados;
        AsignarTextoMascara(msknQEmpl_, leido.empleados ? QString::number(leido.empleados) : QString());
    }
    // Una actividad guardada no se reemplaza: sólo recibe un movimiento o una alícuota nueva.
    selector_->mostrarActividades(leido.actividades);
    // Rows holding stored activities are fixed, at most kFilas of them even if more were read.
    for (int i = 0; i < leido.actividades.size() && i < SelectorActividades::kFilas; ++i) selector_->fijarFila(i, true);
    // The employee field starts enabled only when the contributor already has the employee tax.
    habilitarEmpleados(leido.impuestos.contains(kImpuestoEmpleados));
    lblContribuyente_->setText(leido.razonSocial);
    limpiando_ = false;
}

void frmP110b::selectorContribuyentes() {
    limpiar(true);
    cmdImprimir_->setEnabled(false);
    elegirContribuyente();
    lblContribuyente_->clear();
    if (!padron::digitos(mskCuit_->text()).isEmpty()) salirCuit();
    mskCuit_->setFocus();
}

// ------------------------------------------------------------------ grabar e imprimir

AltasBajas frmP110b::datosPantalla() const {
    AltasBajas d;
    d.cuit = Cuit(padron::digitos(mskCuit_->text()).toLongLong());
    d.real = domicilio_->datos();
    // The + 1 mirrors the - 1 applied in mostrar.
    d.tipoIva = cbonTipoIVA_->currentIndex() + 1;
    d.empleados = numeroDeCampo(msknQEmpl_->text()).value_or(0);
    for (const LineaImpuesto& l : lineas_) {
        RenglonImpuesto r = l.renglon;
        r.tiene = l.casilla->isChecked();
        r.movimiento = Movimiento(l.movimiento->currentIndex());
        r.fecha = textoFecha(l.fecha);
        d.impuestos.append(r);
    }
    // Rows are skipped when numeroDeCampo yields no code or 0; a rate that leerNumero cannot read
    // becomes 0.
    for (int i = 0; i < SelectorActividades::kFilas; ++i) {
        const auto codigo = numeroDeCampo(selector_->campoCodigo(i)->text());
        if (!codigo || *codigo == 0) continue;
        d.actividades.append({*codigo, padron::leerNumero(selector_->campoAlicuota(i)->text()).value_or(0),
                              Movimiento(cboAltaBajaAct_[i]->currentIndex()), textoFecha(fudAltaBajaAct_[i])});
    }
    return d;
}

// Runs form validation, then the selector's rate check, then the save. Each failure returns early
// and leaves the print button as it was.
void frmP110b::actualizar() {
    AltasBajas d = datosPantalla();
    if (const auto falla = validarAltasBajas(d)) {
        mostrarMensaje(falla->texto, falla->icono, Botones::Aceptar, falla->titulo);
        // The failure may name a tab, which is selected before the field is flagged.
        if (falla->pestana != PestanaAltasBajas::Ninguna) elegirPestana(int(falla->pestana));
        switch (falla->campo) {
        case CampoAltasBajas::Cuit: SenalarError(mskCuit_); break;
        case CampoAltasBajas::NombreCalle: SenalarError(domicilio_->campoNombreCalle()); break;
        case CampoAltasBajas::Localidad: SenalarError(domicilio_->campoLocalidad()); break;
        case CampoAltasBajas::Empleados: SenalarError(msknQEmpl_); break;
        }
        return;
    }
    // Rate errors are checked by the selector after the form rules pass, and only the first bad
    // row is flagged.
    if (const int fila = selector_->primeraAlicuotaErronea(); fila >= 0) {
        selector_->senalarAlicuotaErronea(fila);
        return;
    }
    if (!grabarAltasBajas(bd(), d)) return;
    // After a successful save, each check box takes the tiene flag of d.impuestos at the same
    // position, up to the shorter of the two lists.
    for (int i = 0; i < lineas_.size() && i < d.impuestos.size(); ++i) lineas_[i].casilla->setChecked(d.impuestos[i].tiene);
    cmdImprimir_->setEnabled(true);
}

void frmP110b::imprimir() {
    // Printing is disabled here and stays disabled until the next successful actualizar enables it
    // again.
    cmdImprimir_->setEnabled(false);
    sbr110_->showMessage(QStringLiteral("Generando impresión..."));
    SalidaVentana salida(true, this);
    imprimirAltasBajas(bd(), datosPantalla(), salida);
    volverDeLaVistaPrevia();
    sbr110_->clearMessage();
}

}  // namespace rvx
