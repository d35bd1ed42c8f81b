/*
 * Builds the agent detail-listing dialog, which has the agent C.U.I.T., year and month, a disabled
 * due date, and a choice between all pages and a from/to range. Leaving the C.U.I.T. shows the
 * name, and leaving a valid year or month recalculates the due date from the database. pedido
 * gathers the screen into a PedidoDetalle. ValidarTodo runs ValidarDetalle against the database
 * and marks the failing control, and imprimir then passes the request to ImprimirDetalle for
 * preview or printing.
 */
#include "agentdecl/ventanas/dialogodetalle.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "agentdecl/ventanas/camposagente.h"
#include "common/errores.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/pedidoselector.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace listados;

// tipo_ is held by reference, so the TipoDetalle must outlive the dialog.
DialogoDetalle::DialogoDetalle(const QString& nombre, const TipoDetalle& tipo, int temaAyuda, QWidget* padre)
    : Dialogo(nombre, tipo.titulo, temaAyuda, padre), tipo_(tipo) {
    armar();
}

void DialogoDetalle::armar() {
    auto* capa = new QVBoxLayout(this);
    campos_ = ArmarCamposAgente(this);
    capa->addLayout(campos_.cuadricula);

    auto* fila = new QHBoxLayout;
    const CuadroVencimiento venc = ArmarVencimiento(this, "fudFechaVencimiento");
    venc.cuadro->setObjectName(QStringLiteral("fraFechaVencimiento"));
    fudFechaVencimiento_ = venc.fecha;
    // The due date is disabled, so it is shown but can't be reached or edited.
    fudFechaVencimiento_->setEnabled(false);
    fila->addWidget(venc.cuadro);

    auto* fraImprimir = new QGroupBox(QStringLiteral("Páginas"), this);
    fraImprimir->setObjectName(QStringLiteral("fraImprimir"));
    optTodas_ = new QRadioButton(QStringLiteral("Todas"), fraImprimir);
    optPaginas_ = new QRadioButton(QStringLiteral("Páginas"), fraImprimir);
    // Las dos opciones son el arreglo optPaginas: índice 0 y 1.
    for (auto* o : {optTodas_, optPaginas_}) o->setObjectName(QStringLiteral("optPaginas"));
    optTodas_->setProperty("indice", 0);
    optPaginas_->setProperty("indice", 1);
    mskDesde_ = Campo(fraImprimir, "mskDesde", 0, QStringLiteral("999"));
    mskHasta_ = Campo(fraImprimir, "mskHasta", 0, QStringLiteral("999"));
    lblDesde_ = Rotulo(fraImprimir, QStringLiteral("Desde:"), "lblDesde", mskDesde_);
    lblHasta_ = Rotulo(fraImprimir, QStringLiteral("Hasta:"), "lblHasta", mskHasta_);
    auto* gp = new QGridLayout(fraImprimir);
    gp->addWidget(optTodas_, 0, 0);
    gp->addWidget(optPaginas_, 1, 0);
    gp->addLayout(Fila({lblDesde_, mskDesde_, lblHasta_, mskHasta_}), 1, 1);
    fila->addWidget(fraImprimir);
    capa->addLayout(fila);

    cmdImprimir_ = Boton(this, "cmdImprimir", QStringLiteral("Im&primir"));
    cmdVistaPrevia_ = Boton(this, "cmdVistaPrevia", QStringLiteral("&Vista Previa"));
    capa->addLayout(Fila({cmdImprimir_, cmdVistaPrevia_, botonAyuda(this, "cmdAyuda"), botonSalir(this, "cmdSalir")}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(campos_.cuit, &QLineEdit::textChanged, campos_.nombre, &QLabel::clear);
    // toggled fires on both buttons at each change; reacting only to the one turned on runs
    // elegirPaginas once per change.
    connect(optTodas_, &QRadioButton::toggled, this, [this](bool si) {
        if (si) elegirPaginas(true);
    });
    connect(optPaginas_, &QRadioButton::toggled, this, [this](bool si) {
        if (si) elegirPaginas(false);
    });
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] { imprimir(true); });
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // The direct call that follows makes the range start disabled whether or not setChecked emits
    // toggled.
    optTodas_->setChecked(true);
    elegirPaginas(true);
}

bool DialogoDetalle::eventFilter(QObject* objeto, QEvent* evento) {
    if (PideSelector(objeto, evento, campos_.seleccionar)) {
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

void DialogoDetalle::elegirPaginas(bool todas) {
    // The range label and fields are enabled only for Páginas; choosing Todas also empties them,
    // so an old range doesn't linger into pedido.
    for (QWidget* w : std::initializer_list<QWidget*>{lblDesde_, mskDesde_, lblHasta_, mskHasta_}) w->setEnabled(!todas);
    if (todas) {
        mskDesde_->clear();
        mskHasta_->clear();
    }
}

// Al dejar la C.U.I.T. se ve el nombre; el vencimiento, al dejar el año o el mes.
void DialogoDetalle::salirCampo(QWidget* campo, QWidget*) {
    // Unlike the declaration dialog, a valid C.U.I.T. doesn't recalculate anything here.
    // Short-circuiting means each exit check runs only for its own field.
    if (campo == campos_.cuit) SalirCuitAgente(this, campos_.cuit, campos_.nombre);
    else if ((campo == campos_.anio && SalirAnioAgente(campos_.anio)) || (campo == campos_.mes && SalirMesAgente(campos_.mes))) calcularVencimiento();
}

// Sin C.U.I.T. válida, año o mes, el vencimiento queda vacío.
void DialogoDetalle::calcularVencimiento() {
    const PedidoDetalle p = pedido();
    // Cleared before the checks, so a bad period or an unfinished lookup leaves the date empty.
    fudFechaVencimiento_->setFecha(QDate());
    if (!p.cuit.valido() || p.anio < 1000 || p.mes < 1 || p.mes > 12) return;
    ManejadorEstandar m(windowTitle(), QStringLiteral("BuscarVencimiento"));
    m.paso([&] { fudFechaVencimiento_->setFecha(VencimientoDetalle(bd(), tipo_, p.cuit, p.anio, p.mes)); });
}

// El vencimiento queda vacío: se calcula otra vez al dejar el año o el mes.
void DialogoDetalle::selectorContribuyentes() {
    if (findChild<frmPContribuyentes*>()) return;
    fudFechaVencimiento_->setFecha(QDate());
    // The result of the choice is not used here.
    ElegirAgente(this, campos_.cuit, campos_.nombre);
}

PedidoDetalle DialogoDetalle::pedido() const {
    PedidoDetalle p;
    p.cuit = Cuit::deTexto(campos_.cuit->text()).value_or(Cuit());
    p.razonSocial = campos_.nombre->text();
    p.anio = padron::digitos(campos_.anio->text()).toInt();
    p.mes = padron::digitos(campos_.mes->text()).toInt();
    p.vencimiento = fudFechaVencimiento_->fecha();
    // PaginasPedidas gets the Todas flag together with the raw from/to text; with Todas on,
    // elegirPaginas has already emptied that text.
    p.paginas = PaginasPedidas(optTodas_->isChecked(), mskDesde_->text(), mskHasta_->text());
    return p;
}

bool DialogoDetalle::ValidarTodo() {
    std::optional<FallaDetalle> falla;
    ManejadorEstandar m(windowTitle(), QStringLiteral("Validar"));
    // If the validation step doesn't complete, ValidarTodo returns false at once, so printing
    // stops.
    if (!m.paso([&] {
            falla = ValidarDetalle(bd(), tipo_,
                                   {padron::digitos(campos_.cuit->text()), padron::digitos(campos_.anio->text()), padron::digitos(campos_.mes->text()),
                                    fudFechaVencimiento_->fecha()});
        }))
        return false;
    if (!falla) return true;
    mostrarMensaje(falla->texto, Icono::Critico, Botones::Aceptar, windowTitle());
    QWidget* campo = nullptr;
    switch (falla->campo) {
    case CampoDetalle::Cuit: campo = campos_.cuit; break;
    case CampoDetalle::Anio: campo = campos_.anio; break;
    case CampoDetalle::Mes: campo = campos_.mes; break;
    case CampoDetalle::Vencimiento: campo = fudFechaVencimiento_; break;
    // A failure about the month's declaration has no control to mark, so only the message is
    // shown.
    case CampoDetalle::Declaracion: break;
    }
    if (campo) SenalarError(campo);
    return false;
}

void DialogoDetalle::imprimir(bool vistaPrevia) {
    if (!ValidarTodo()) return;
    const CursorEspera espera;
    SalidaVentana salida(vistaPrevia, this);
    // The request is read from the screen again, after validation has passed.
    ImprimirDetalle(bd(), tipo_, pedido(), salida);
}

}  // namespace rvx
