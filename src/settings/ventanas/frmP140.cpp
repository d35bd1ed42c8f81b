/*
 * Fiscal-calendar dialog. The year field and the two combo boxes feed refrescar, which calls
 * CalendarioDelAnio and rebuilds a QStandardItemModel. Each row of the model is one month: the
 * first column holds the month and the next ten columns hold one due date per last digit. armar
 * builds the widgets and sizes the columns so a whole year fits without scrolling.
 * EncabezadoCalendario draws the two-level header. Any change to the year or to either combo runs
 * refrescar again.
 */
#include "settings/ventanas/frmP140.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ventanas/dialogo.h"
#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/ayuda.h"
#include "settings/calendario.h"

namespace rvx {

namespace {

// Column 0 is the month; columns 1 to 10 are the digits 0 to 9.
constexpr int kColumnas = 11;  // "MES" y los diez dígitos
// The same text is stored as a header property and painted as the group label over the digit
// columns.
const QString kUltimoDigito = QStringLiteral("Ultimo dígito");

// Encabezado de dos pisos: "MES" ocupa toda la altura y "Ultimo dígito" va arriba de los diez
// dígitos, como en la tabla que publica el organismo.
class EncabezadoCalendario : public QHeaderView {
public:
    explicit EncabezadoCalendario(QWidget* padre) : QHeaderView(Qt::Horizontal, padre) {
        setObjectName(QStringLiteral("encabezadoCalendario"));
        setProperty("textoGrupo", kUltimoDigito);
        setSectionsClickable(false);
        setDefaultAlignment(Qt::AlignCenter);
    }

    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        // Two text lines with 6 px padding each, one for the group label and one for the digit; a
        // 16 px font gives 44 px.
        s.setHeight(2 * (fontMetrics().height() + 6));
        return s;
    }

protected:
    void paintSection(QPainter* p, const QRect& r, int logico) const override {
        // The month column keeps the full header height.
        if (logico == 0) {
            QHeaderView::paintSection(p, r, logico);
            return;
        }
        QRect abajo = r;
        // Digit sections paint only in the lower half; paintEvent fills the upper half.
        abajo.setTop(r.top() + r.height() / 2);
        QHeaderView::paintSection(p, abajo, logico);
    }

    void paintEvent(QPaintEvent* e) override {
        QHeaderView::paintEvent(e);
        // Without at least one digit section there is nothing to put the group label over.
        if (count() < 2) return;
        const int desde = sectionViewportPosition(1);
        // The label spans from the left edge of section 1 to the right edge of the last section.
        // Viewport coordinates are used, so it moves with horizontal scrolling.
        const int hasta = sectionViewportPosition(count() - 1) + sectionSize(count() - 1);
        QPainter p(viewport());
        QStyleOptionHeader opcion;
        initStyleOption(&opcion);
        opcion.rect = QRect(desde, 0, hasta - desde, height() / 2);
        // Drawn as a middle header section so the style gives it the same look as the sections
        // below it.
        opcion.section = 1;
        opcion.position = QStyleOptionHeader::Middle;
        opcion.text = kUltimoDigito;
        opcion.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &opcion, &p, this);
    }
};

// Returns the text only if it is exactly four digits; "202", "20a4" and an empty field all give an
// empty string.
QString digitosAnio(const QString& texto) {
    if (texto.size() != 4) return QString();
    for (QChar c : texto)
        if (!c.isDigit()) return QString();
    return texto;
}

}  // namespace

frmP140::frmP140(QWidget* padre) : Dialogo(QStringLiteral("frmP140"), QStringLiteral("Calendario Fiscal"), kTemaAyuda, padre) {
    armar();

    // Each item carries its code as item data, which refrescar reads back with currentData.
    for (const OpcionCalendario& o : ImpuestosCalendario()) cboImpuesto_->addItem(o.texto, o.codigo);
    for (const OpcionCalendario& o : ConceptosCalendario()) cboConcepto_->addItem(o.texto, o.codigo);
    cboImpuesto_->setCurrentIndex(0);
    cboConcepto_->setCurrentIndex(0);
    // El calendario que se publica es el de Ingresos Brutos; la lista queda a la vista como dato.
    cboImpuesto_->setEnabled(false);

    // These are connected only after the combos are filled, so adding the first items does not run
    // a query.
    connect(mskAno_, &QLineEdit::textChanged, this, &frmP140::refrescar);
    connect(cboImpuesto_, &QComboBox::currentIndexChanged, this, &frmP140::refrescar);
    connect(cboConcepto_, &QComboBox::currentIndexChanged, this, &frmP140::refrescar);

    // First fill. With the year still empty this queries with zeros and leaves the grid empty.
    refrescar();
    mskAno_->setFocus();
}

void frmP140::armar() {
    auto* fraAno = new QGroupBox(QStringLiteral("Año a consultar"), this);
    fraAno->setObjectName(QStringLiteral("fraAno"));
    mskAno_ = Campo(fraAno, "mskAno", 0, QStringLiteral("9999"));
    auto* capaAno = Fila({Rotulo(fraAno, QStringLiteral("Año:"), "lblAno", mskAno_), mskAno_});
    fraAno->setLayout(capaAno);

    cboImpuesto_ = new QComboBox(this);
    cboImpuesto_->setObjectName(QStringLiteral("cboImpuesto"));
    cboConcepto_ = new QComboBox(this);
    cboConcepto_->setObjectName(QStringLiteral("cboConcepto"));
    auto* lblImpuesto = Rotulo(this, QStringLiteral("Impuesto:"), "lblImpuesto", cboImpuesto_);
    auto* lblConcepto = Rotulo(this, QStringLiteral("Concepto:"), "lblConcepto", cboConcepto_);
    auto* capaListas = new QGridLayout;
    capaListas->addWidget(lblImpuesto, 0, 0);
    capaListas->addWidget(cboImpuesto_, 0, 1);
    capaListas->addWidget(lblConcepto, 1, 0);
    capaListas->addWidget(cboConcepto_, 1, 1);
    capaListas->setColumnStretch(1, 1);

    cmdAyuda_ = botonAyuda(this, "cmdAyuda");
    cmdSalir_ = botonSalir(this);
    auto* capaBotones = new QVBoxLayout;
    for (QPushButton* b : {cmdAyuda_, cmdSalir_}) {
        // Raises each button's minimum width to Pixeles(1215), and never lowers a minimum that is
        // already larger.
        b->setMinimumWidth(std::max(b->minimumWidth(), Pixeles(1215)));
        capaBotones->addWidget(b);
    }
    capaBotones->addStretch();

    auto* capaArriba = new QHBoxLayout;
    capaArriba->addWidget(fraAno);
    capaArriba->addSpacing(8);
    capaArriba->addLayout(capaListas, 1);
    capaArriba->addSpacing(8);
    capaArriba->addLayout(capaBotones);

    auto* fraCalendario = new QGroupBox(QStringLiteral("Calendario"), this);
    fraCalendario->setObjectName(QStringLiteral("fraCalendario"));
    modelo_ = new QStandardItemModel(0, kColumnas, this);
    modelo_->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("MES")));
    // Header items for the digits 0 to 9 go in model columns 1 to 10.
    for (int d = 0; d < 10; ++d) modelo_->setHorizontalHeaderItem(d + 1, new QStandardItem(QString::number(d)));
    dbgCalendario_ = new QTableView(fraCalendario);
    dbgCalendario_->setObjectName(QStringLiteral("dbgCalendario"));
    dbgCalendario_->setHorizontalHeader(new EncabezadoCalendario(dbgCalendario_));
    dbgCalendario_->setModel(modelo_);
    dbgCalendario_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCalendario_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCalendario_->verticalHeader()->hide();
    // Rows get a fixed height of the font height plus 6, the same as each header line.
    dbgCalendario_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgCalendario_->verticalHeader()->setMinimumSectionSize(1);
    const int altoFila = fontMetrics().height() + 6;
    dbgCalendario_->verticalHeader()->setDefaultSectionSize(altoFila);
    dbgCalendario_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Columnas del ancho de una fecha completa: el año entero se lee sin desplazar la grilla.
    int anchoFecha = 0;
    // Measures the 28th of every month as FechaCalendario formats it and keeps the widest, because
    // the formatted width can change from month to month.
    for (int mes = 1; mes <= 12; ++mes)
        anchoFecha = std::max(anchoFecha, fontMetrics().horizontalAdvance(FechaCalendario(QStringLiteral("2000-%1-28").arg(mes, 2, 10, QLatin1Char('0')))));
    anchoFecha += 10;
    const int anchoMes = fontMetrics().horizontalAdvance(QStringLiteral("MMES")) + 14;
    dbgCalendario_->setColumnWidth(0, anchoMes);
    for (int c = 1; c < kColumnas; ++c) dbgCalendario_->setColumnWidth(c, anchoFecha);
    const int marco = 2 * dbgCalendario_->frameWidth();
    // The minimum size is the month column plus ten date columns plus the frame, and the header
    // plus twelve rows plus the frame, so a full year is visible at once.
    dbgCalendario_->setMinimumSize(anchoMes + 10 * anchoFecha + marco,
                                   dbgCalendario_->horizontalHeader()->sizeHint().height() + 12 * altoFila + marco);
    auto* capaCalendario = new QVBoxLayout(fraCalendario);
    capaCalendario->addWidget(dbgCalendario_);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(capaArriba);
    capa->addWidget(fraCalendario, 1);

    // 9000 × 5805 twips; con las fuentes de este sistema la grilla de un año entero pide algo más.
    setFixedSize(sizeHint().expandedTo(QSize(Pixeles(9000), Pixeles(5805))));
}

// setRowCount(0) removes the data rows but keeps the eleven header items.
void frmP140::limpiarGrilla() { modelo_->setRowCount(0); }

void frmP140::refrescar() {
    // Sin los cuatro dígitos del año se consulta con ceros, y la grilla queda vacía.
    int impuesto = 0, concepto = 0, anio = 0;
    // The combos are read only when the year is valid; otherwise impuesto, concepto and anio all
    // stay 0.
    const QString digitos = digitosAnio(mskAno_->text());
    if (!digitos.isEmpty()) {
        impuesto = cboImpuesto_->currentData().toInt();
        concepto = cboConcepto_->currentData().toInt();
        anio = digitos.toInt();
    }
    QList<MesCalendario> meses;
    try {
        // The cursor is created inside the try, so it is restored before the error message is
        // shown.
        CursorEspera espera;
        meses = CalendarioDelAnio(bd(), impuesto, concepto, anio);
    } catch (const ErrorBD& e) {
        // Mejor una grilla vacía que fechas de otro año bajo el año pedido.
        limpiarGrilla();
        mostrarMensaje(cuadroErrorDosPuntos(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar,
                       windowTitle());
        return;
    }

    // The old rows are cleared only after a successful query, just before the new rows are added.
    limpiarGrilla();
    for (const MesCalendario& m : meses) {
        QList<QStandardItem*> fila;
        auto* mes = new QStandardItem(m.mes);
        // The visible cells show formatted text; UserRole keeps the period for the month cell and
        // the raw due-date string for each date cell.
        mes->setData(m.periodo, Qt::UserRole);
        fila << mes;
        for (const QString& vto : m.vencimientos) {
            auto* celda = new QStandardItem(FechaCalendario(vto));
            celda->setData(vto, Qt::UserRole);
            celda->setTextAlignment(Qt::AlignCenter);
            fila << celda;
        }
        modelo_->appendRow(fila);
    }
}

}  // namespace rvx
