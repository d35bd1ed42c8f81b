/*
 * One annex tab of the declaration window, for withholdings or perceptions as chosen by tipo: an
 * agent CUIT field, an amount field, an Import button and a read-only grid of saved rows. mostrar
 * loads a taxpayer's rows for a period, and typing a CUIT moves the grid to that agent through
 * buscar. Leaving the CUIT field adds a database row and leaving the amount field writes its
 * amount; both end in releer, which reloads the rows and emits cambio. Enter or a double click
 * loads a row for editing, and Delete removes it after a confirmation.
 */
#include "declaration/ventanas/anexodeclaracion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "declaration/anexo.h"

namespace rvx {

using namespace declaracion;

AnexoDeclaracion::AnexoDeclaracion(QChar tipo, const QString& titulo, QWidget* padre)
    : QWidget(padre), tipo_(tipo), titulo_(titulo) {
    // ret picks object names, labels and the sign rule for the whole widget; any tipo other than
    // kRetencion builds the perceptions tab.
    const bool ret = tipo == kRetencion;
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 8);
    cuit_ = Campo(this, ret ? "mskCuitRetenciones" : "mskCuitPercepciones", 0, QStringLiteral("99-99999999-9"));
    importe_ = Campo(this, ret ? "txtImporteRet" : "txtImportePer", 10, QString(), 14);
    importe_->setAlignment(Qt::AlignRight);
    FiltroTeclaDecimal::instalar(importe_, !ret);  // una percepción puede ser negativa
    importar_ = Boton(this, ret ? "cmdImportarRet" : "cmdImportarPer", QStringLiteral("&Importar"));
    auto* fila = Fila({Rotulo(this, ret ? QStringLiteral("C.U.I.T.") : QStringLiteral("C.U.I.T.:"), nullptr, cuit_), cuit_,
                       Rotulo(this, ret ? QStringLiteral("Importe Retenido:") : QStringLiteral("Importe Percibido:"), nullptr, importe_),
                       importe_});
    fila->addWidget(importar_);
    capa->addLayout(fila);

    grilla_ = new QTableView(this);
    grilla_->setObjectName(ret ? QStringLiteral("dbgRetenciones") : QStringLiteral("dbgPercepciones"));
    // Six columns: order, agent CUIT and amount are shown, while columns 3 to 5 hold taxpayer,
    // period and type and are hidden below.
    modelo_ = new QStandardItemModel(0, 6, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Orden"), QStringLiteral("C.U.I.T."),
                                        ret ? QStringLiteral("Importe Retenido") : QStringLiteral("Importe Percibido"),
                                        QStringLiteral("nCuit"), QStringLiteral("nPeriodo"), QStringLiteral("cTipReg")});
    grilla_->setModel(modelo_);
    PrepararGrilla(grilla_, 8);
    // Las columnas del contribuyente, el período y el tipo van en la fila pero no hace falta verlas.
    for (int c = 3; c < 6; ++c) grilla_->setColumnHidden(c, true);
    grilla_->horizontalHeader()->setStretchLastSection(false);
    grilla_->setColumnWidth(0, 70);
    grilla_->setColumnWidth(1, 140);
    grilla_->setColumnWidth(2, 150);
    capa->addWidget(grilla_, 1);

    grilla_->installEventFilter(this);
    connect(grilla_, &QTableView::doubleClicked, this, [this] { editarFila(); });
    connect(grilla_, &QTableView::clicked, this, [this] { grilla_->setFocus(); });
    connect(grilla_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { mostrarUltimoOrden(); });
    connect(cuit_, &QLineEdit::textEdited, this, [this] { buscar(); });
    // Any change that leaves digits in the CUIT field clears the amount, except while a grid row
    // is being edited, since editarFila fills both fields itself.
    connect(cuit_, &QLineEdit::textChanged, this, [this] {
        if (!Digitos(cuit_->text()).isEmpty() && !editando_) importe_->clear();
    });
}

// Runs accion under ManejadorEstandar with the tab title and the step label; each caller treats
// false as a failed step and stops without reloading.
bool AnexoDeclaracion::correr(const QString& etiqueta, const std::function<void()>& accion) {
    ManejadorEstandar m(titulo_, etiqueta);
    return m.paso(accion);
}

void AnexoDeclaracion::mostrar(Cuit cuit, int periodo, const QList<FilaAnexo>& filas) {
    // Replaces all shown state without touching the database; resetting agenteActual_ and
    // editando_ drops any half-finished entry.
    contribuyente_ = cuit;
    periodo_ = periodo;
    filas_ = filas;
    agenteActual_ = Cuit();
    editando_ = false;
    llenarModelo();
}

void AnexoDeclaracion::limpiar() {
    // With an empty Cuit, contribuyente_ is vacio, so salirCuit and mostrarUltimoOrden do nothing
    // until the next mostrar.
    mostrar(Cuit(), 0, {});
    AsignarTextoMascara(cuit_, QString());
    importe_->clear();
}

void AnexoDeclaracion::habilitar(bool si) {
    for (QWidget* w : {static_cast<QWidget*>(cuit_), static_cast<QWidget*>(importe_), static_cast<QWidget*>(grilla_)})
        w->setEnabled(si);
}

// The grid is rebuilt from filas_ with read-only items, so every change goes through the two
// fields; negative amounts are painted red.
void AnexoDeclaracion::llenarModelo() {
    modelo_->setRowCount(0);
    for (const FilaAnexo& f : filas_) {
        QList<QStandardItem*> fila;
        auto* orden = new QStandardItem(QString::number(f.orden));
        auto* importe = new QStandardItem(FormatoImporte(f.importe));
        orden->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        importe->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f.importe < 0) importe->setForeground(QColor(255, 0, 0));
        fila << orden << new QStandardItem(f.agente.digitos()) << importe << new QStandardItem(contribuyente_.digitos())
             << new QStandardItem(QString::number(periodo_)) << new QStandardItem(QString(tipo_));
        for (QStandardItem* i : fila) i->setEditable(false);
        modelo_->appendRow(fila);
    }
}

// Vuelve a leer las filas y deja la grilla en la del número de orden dado (o en la última).
void AnexoDeclaracion::releer(qint64 ordenActual) {
    QList<FilaAnexo> leidas;
    if (!correr(QStringLiteral("LeerAnexo"), [&] { leidas = LeerAnexo(bd(), contribuyente_, periodo_, tipo_); })) return;
    filas_ = leidas;
    llenarModelo();
    // The grid defaults to the last row and moves to the row whose orden matches; with no rows
    // fila is -1, no row is selected, and cambio is still emitted.
    int fila = int(filas_.size()) - 1;
    for (int i = 0; i < filas_.size(); ++i)
        if (filas_[i].orden == ordenActual) fila = i;
    if (fila >= 0) grilla_->setCurrentIndex(modelo_->index(fila, 1));
    emit cambio();
}

void AnexoDeclaracion::mostrarUltimoOrden() {
    // Needs both the panel3 callback and a loaded taxpayer. It shows the highest orden, not the
    // row count: rows 1, 2 and 5 give "Ultimo Orden : 5".
    if (!panel3 || contribuyente_.vacio()) return;
    qint64 ultimo = 0;
    for (const FilaAnexo& f : filas_) ultimo = std::max(ultimo, f.orden);
    panel3(QStringLiteral("Ultimo Orden : %1 ").arg(ultimo));
}

// Mientras se escribe: la grilla se pone en la primera fila de ese agente, si la hay.
void AnexoDeclaracion::buscar() {
    // If the typed digits match no agent, the grid returns to the first row and agenteActual_ is
    // cleared, so salirCuit works from the typed digits.
    if (filas_.isEmpty()) return;
    const QString digitos = Digitos(cuit_->text());
    const int i = BuscarAgente(filas_, digitos);
    if (i >= 0) {
        grilla_->setCurrentIndex(modelo_->index(i, 1));
        agenteActual_ = filas_[i].agente;
        if (panel2) panel2(QStringLiteral("Orden de Carga:  %1 ").arg(filas_[i].orden));
    } else {
        grilla_->setCurrentIndex(modelo_->index(0, 1));
        agenteActual_ = Cuit();
        if (panel2) panel2(QString());
    }
}

void AnexoDeclaracion::entrar(QWidget* campo) {
    if (campo == importe_) MostrarImportePlano(importe_);
}

void AnexoDeclaracion::salir(QWidget* campo, QWidget*) {
    // Exit calls that arrive while the error box from salirCuit is open are ignored.
    if (avisando_) return;
    if (campo == cuit_) salirCuit();
    else if (campo == importe_) salirImporte();
}

void AnexoDeclaracion::salirCuit() {
    // Nothing happens while an existing row is being edited, when the field holds no digits, or
    // when no taxpayer is loaded.
    if (editando_ || Digitos(cuit_->text()).isEmpty() || contribuyente_.vacio()) return;
    if (!agenteActual_.vacio()) AsignarTextoMascara(cuit_, agenteActual_.conGuiones());
    const QString digitos = Digitos(cuit_->text());
    // A non-empty text from ControlarAgente rejects the agent: the field is marked and no row is
    // added.
    const QString aviso = ControlarAgente(contribuyente_, digitos, tipo_);
    if (!aviso.isEmpty()) {
        avisando_ = true;
        mostrarMensaje(aviso, Icono::Critico, Botones::Aceptar, titulo_);
        avisando_ = false;
        SenalarError(cuit_);
        return;
    }
    const Cuit agente = Cuit(digitos.toLongLong());
    FilaAnexo nueva;
    const QString etiqueta = tipo_ == kRetencion ? QStringLiteral("AddNewRet") : QStringLiteral("AddNewPer");
    if (!correr(etiqueta, [&] { nueva = AgregarFilaAnexo(bd(), contribuyente_, periodo_, tipo_, agente); })) return;
    agenteActual_ = agente;
    // The new row's orden becomes ordenActual_, so the following salirImporte writes its amount
    // into that row.
    ordenActual_ = nueva.orden;
    releer(nueva.orden);
}

void AnexoDeclaracion::salirImporte() {
    editando_ = false;
    const auto valor = LeerImporte(importe_->text());
    // A retention is written whenever the field has text, as 0 if it does not parse; a perception
    // only when it parses, negatives included.
    const bool escribir = !agenteActual_.vacio() && (tipo_ == kRetencion ? !importe_->text().isEmpty() : valor.has_value());
    if (escribir) {
        const qint64 orden = ordenActual_;
        if (correr(QStringLiteral("GrabarImporte"), [&] { FijarImporteAnexo(bd(), contribuyente_, periodo_, tipo_, orden, valor.value_or(0)); }))
            releer(orden);
    }
    // With or without a write, the entry is reset and focus goes back to the CUIT field for the
    // next agent.
    agenteActual_ = Cuit();
    ordenActual_ = 0;
    AsignarTextoMascara(cuit_, QString());
    importe_->clear();
    if (panel2) panel2(QString());
    cuit_->setFocus();
}

void AnexoDeclaracion::editarFila() {
    const int fila = grilla_->currentIndex().row();
    if (fila < 0 || fila >= filas_.size()) return;
    // editando_ is set before the CUIT is filled, so the textChanged handler keeps the amount and
    // leaving the CUIT field does not add a new row.
    editando_ = true;
    AsignarTextoMascara(cuit_, filas_[fila].agente.conGuiones());
    agenteActual_ = filas_[fila].agente;
    ordenActual_ = filas_[fila].orden;
    importe_->setText(QLocale().toString(filas_[fila].importe, 'f', 2));
    importe_->setFocus();
}

void AnexoDeclaracion::borrarFila() {
    const int fila = grilla_->currentIndex().row();
    if (fila < 0 || fila >= filas_.size()) return;
    const FilaAnexo f = filas_[fila];
    // Nothing is deleted unless the user answers yes.
    if (mostrarMensaje(PreguntaBorrarFila(f.agente), Icono::Pregunta, Botones::SiNo, QStringLiteral("Atención")) != Si) return;
    // Si falla, termina sin más: la fila queda.
    try {
        BorrarFilaAnexo(bd(), contribuyente_, periodo_, tipo_, f.orden);
    } catch (const ErrorBD&) {
        return;
    }
    // The reload lands on the row after the deleted one: with orders 1, 2 and 3, deleting 2 calls
    // releer(3). Deleting the last row passes 0, which falls back to the new last row unless some
    // row has orden 0.
    releer(fila < filas_.size() - 1 ? filas_[fila + 1].orden : 0);
}

bool AnexoDeclaracion::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter and Delete on the grid are consumed here; every other event goes on to the base
    // filter.
    if (objeto == grilla_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            editarFila();
            return true;
        }
        if (tecla == Qt::Key_Delete) {
            borrarFila();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace rvx
