/*
 * Lays out declaracion::kLineas activity rows in a container widget that is clipped by the visor_
 * viewport and scrolled by hand with a separate vertical bar. mostrar copies the loaded rows into
 * lineas_ and into the fields, and it disables every row past the end of the list. When the user
 * edits an amount or a rate, only that row's tax is recomputed and cambio is emitted, so the
 * window can refresh its totals. lineas() returns the stored rows with amount and rate read back
 * from the fields. entrar and salir handle the rules for entering and leaving the editable fields,
 * and esCampo tells whether a widget is one of them.
 */
#include "declaration/ventanas/lineasdeclaracion.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "common/ventanas/armado.h"
#include "common/ventanas/campos.h"
#include "core/mensajes.h"

namespace rvx {

using namespace declaracion;

namespace {

// The vertical centring is always added to whatever horizontal alignment the caller passes.
QLabel* titulo(QWidget* padre, const QString& texto, Qt::Alignment alineacion) {
    auto* l = new QLabel(texto, padre);
    l->setAlignment(alineacion | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

LineasDeclaracion::LineasDeclaracion(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("picRubros"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);

    auto* encabezado = new QGridLayout;
    encabezado->addWidget(titulo(this, QStringLiteral("Código"), Qt::AlignLeft), 0, 0);
    encabezado->addWidget(titulo(this, QStringLiteral("Descripción"), Qt::AlignLeft), 0, 1);
    encabezado->addWidget(titulo(this, QStringLiteral("Monto Imp."), Qt::AlignRight), 0, 2);
    encabezado->addWidget(titulo(this, QStringLiteral("Alicuota"), Qt::AlignRight), 0, 3);
    encabezado->addWidget(titulo(this, QStringLiteral("Impuesto"), Qt::AlignRight), 0, 4);

    auto* cuerpo = new QHBoxLayout;
    visor_ = new QWidget(this);
    visor_->setObjectName(QStringLiteral("picLineas"));
    contenedor_ = new QWidget(visor_);
    contenedor_->setObjectName(QStringLiteral("filasRubros"));
    auto* filas = new QGridLayout(contenedor_);
    filas->setContentsMargins(0, 0, 0, 0);
    filas->setVerticalSpacing(4);
    // Each widget's name ends with its row index in brackets, so row 3's amount field is
    // "txtMonto(3)".
    for (int i = 0; i < kLineas; ++i) {
        const auto n = std::size_t(i);
        const QString indice = QStringLiteral("(%1)").arg(i);
        codigo_[n] = Visor(contenedor_, "", 6);
        codigo_[n]->setObjectName(QStringLiteral("lblnCodRubro") + indice);
        nombre_[n] = new QLabel(contenedor_);
        nombre_[n]->setObjectName(QStringLiteral("lblcNomRubro") + indice);
        nombre_[n]->setWordWrap(true);
        nombre_[n]->setTextFormat(Qt::PlainText);
        nombre_[n]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        nombre_[n]->setMargin(2);
        // The height is fixed at two text lines plus 8 pixels, so a long wrapped name shows on two
        // lines; the viewport's minimum height is also derived from this height.
        nombre_[n]->setFixedHeight(2 * nombre_[n]->fontMetrics().height() + 8);
        nombre_[n]->setMinimumWidth(AnchoPara(nombre_[n], 34));
        monto_[n] = Campo(contenedor_, "", 14);
        monto_[n]->setObjectName(QStringLiteral("txtMonto") + indice);
        monto_[n]->setAlignment(Qt::AlignRight);
        alicuota_[n] = Campo(contenedor_, "", 6);
        alicuota_[n]->setObjectName(QStringLiteral("txtAlicuota") + indice);
        alicuota_[n]->setAlignment(Qt::AlignRight);
        impuesto_[n] = Visor(contenedor_, "", 13);
        impuesto_[n]->setObjectName(QStringLiteral("lblImpuesto") + indice);
        impuesto_[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FiltroTeclaDecimal::instalar(monto_[n]);
        FiltroTeclaDecimal::instalar(alicuota_[n]);
        filas->addWidget(codigo_[n], i, 0);
        filas->addWidget(nombre_[n], i, 1);
        filas->addWidget(monto_[n], i, 2);
        filas->addWidget(alicuota_[n], i, 3);
        filas->addWidget(impuesto_[n], i, 4);
        for (QLineEdit* c : {monto_[n], alicuota_[n]}) {
            connect(c, &QLineEdit::textEdited, this, [this, i] {
                // This check skips the recomputation and the cambio signal while mostrar is
                // filling the rows.
                if (limpiando_) return;
                mostrarImpuesto(i);
                emit cambio();
            });
        }
        // Tab goes from amount to rate within a row, and from the previous row's rate to this
        // row's amount, so it walks the editable fields row by row and skips the labels.
        setTabOrder(monto_[n], alicuota_[n]);
        if (i > 0) setTabOrder(alicuota_[n - 1], monto_[n]);
    }
    filas->setColumnStretch(1, 1);
    // Los títulos siguen las columnas de los renglones.
    for (int c = 0; c < 5; ++c) encabezado->setColumnMinimumWidth(c, filas->itemAtPosition(0, c)->widget()->minimumSizeHint().width());
    encabezado->setColumnStretch(1, 1);
    contenedor_->adjustSize();

    vsb_ = new QScrollBar(Qt::Vertical, this);
    vsb_->setObjectName(QStringLiteral("vsbRubros"));
    vsb_->setFocusPolicy(Qt::NoFocus);
    // The container is shifted up by the bar's value inside the viewport, and the viewport clips
    // what falls outside it.
    connect(vsb_, &QScrollBar::valueChanged, this, [this](int v) { contenedor_->move(0, -v); });
    cuerpo->addWidget(visor_, 1);
    cuerpo->addWidget(vsb_);
    auto* capaEncabezado = new QHBoxLayout;
    capaEncabezado->addLayout(encabezado, 1);
    // The rows sit beside the scroll bar, so the header gets an equal spacer to keep its columns
    // aligned with the rows.
    capaEncabezado->addSpacing(vsb_->sizeHint().width());
    capa->addLayout(capaEncabezado);
    capa->addLayout(cuerpo, 1);
    // The minimum viewport shows every column and six rows, each row counting the name height plus
    // the 4-pixel row spacing.
    visor_->setMinimumSize(contenedor_->sizeHint().width(), 6 * (nombre_[0]->height() + 4));
    // The viewport filter handles resizing and the wheel; the filters on the fields catch FocusIn
    // so that a focused row is scrolled into view.
    visor_->installEventFilter(this);
    for (auto* c : monto_) c->installEventFilter(this);
    for (auto* c : alicuota_) c->installEventFilter(this);
    limpiar();
}

void LineasDeclaracion::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ajustar();
}

// La barra va de 0 a la posición del último renglón que no entra; el paso grande es la mitad.
void LineasDeclaracion::ajustar() {
    contenedor_->resize(visor_->width(), contenedor_->sizeHint().height());
    // Example: a container 480 high in a viewport 300 high gives a range of 0 to 180, a page step
    // of 90 and a single step of 180/9+1 = 21.
    const int tope = std::max(0, contenedor_->height() - visor_->height());
    vsb_->setRange(0, tope);
    vsb_->setPageStep(std::max(1, tope / 2));
    vsb_->setSingleStep(tope / 9 + 1);
}

bool LineasDeclaracion::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == visor_ && evento->type() == QEvent::Resize) ajustar();
    if (objeto == visor_ && evento->type() == QEvent::Wheel) {
        // One standard wheel notch reports 120, so each notch moves the bar 60 pixels. setValue
        // clamps the value to the range, and returning true consumes the event.
        vsb_->setValue(vsb_->value() - static_cast<QWheelEvent*>(evento)->angleDelta().y() / 2);
        return true;
    }
    // El renglón que recibe el foco se trae a la vista.
    if (evento->type() == QEvent::FocusIn) {
        auto* w = qobject_cast<QWidget*>(objeto);
        // Example: a field at y=400 that is 24 high, with the bar at 100 and a viewport 300 high,
        // gives 424-100 = 324 > 300, so the bar moves to 124.
        const int y = w->mapTo(contenedor_, QPoint(0, 0)).y();
        if (y - vsb_->value() < 0) vsb_->setValue(y);
        else if (y + w->height() - vsb_->value() > visor_->height()) vsb_->setValue(y + w->height() - visor_->height());
    }
    return QWidget::eventFilter(objeto, evento);
}

void LineasDeclaracion::mostrar(const QList<LineaActividad>& lineas) {
    limpiando_ = true;
    // Only the first kLineas rows are kept. Any extra rows are dropped and never come back from
    // lineas().
    lineas_ = lineas.mid(0, kLineas);
    for (int i = 0; i < kLineas; ++i) {
        const auto n = std::size_t(i);
        const bool hay = i < lineas_.size();
        codigo_[n]->setText(hay ? QString::number(lineas_[i].codigo) : QString());
        nombre_[n]->setText(hay ? lineas_[i].nombre : QString());
        if (hay) {
            MostrarImporte(monto_[n], lineas_[i].monto);
            MostrarImporte(alicuota_[n], lineas_[i].alicuota);
            // The tax shown is computed from the values just placed in the fields.
            mostrarImpuesto(i);
        } else {
            monto_[n]->clear();
            alicuota_[n]->clear();
            impuesto_[n]->clear();
        }
        // Rows without data are disabled so nothing can be typed into them.
        monto_[n]->setEnabled(hay);
        alicuota_[n]->setEnabled(hay);
    }
    limpiando_ = false;
}

void LineasDeclaracion::limpiar() {
    mostrar({});
    // A cleared grid always starts scrolled to the top.
    vsb_->setValue(0);
}

QList<LineaActividad> LineasDeclaracion::lineas() const {
    // Code, name and every other member keep their loaded values; only amount and rate are taken
    // from what is on screen.
    QList<LineaActividad> r = lineas_;
    for (int i = 0; i < r.size(); ++i) {
        r[i].monto = ValorImporte(monto_[std::size_t(i)]);
        r[i].alicuota = ValorImporte(alicuota_[std::size_t(i)]);
    }
    return r;
}

void LineasDeclaracion::mostrarImpuesto(int i) {
    const auto n = std::size_t(i);
    MostrarImporte(impuesto_[n], ImpuestoLinea(ValorImporte(monto_[n]), ValorImporte(alicuota_[n])));
}

bool LineasDeclaracion::esCampo(QWidget* w) const {
    // True only for the editable amount and rate fields, not for the code, name or tax labels.
    return std::find(monto_.begin(), monto_.end(), w) != monto_.end() ||
           std::find(alicuota_.begin(), alicuota_.end(), w) != alicuota_.end();
}

void LineasDeclaracion::entrar(QWidget* campo) {
    auto* c = qobject_cast<QLineEdit*>(campo);
    // On entry the field shows the number without formatting and selects all of it, so typing
    // replaces it.
    MostrarImportePlano(c);
    SeleccionarTexto(c);
}

bool LineasDeclaracion::salir(QWidget* campo) {
    auto* c = qobject_cast<QLineEdit*>(campo);
    const auto fila = std::find(alicuota_.begin(), alicuota_.end(), c);
    // Amount fields skip this check. A rate that fails AlicuotaValida shows the error, marks the
    // field and returns false, and its text is left unformatted.
    if (fila != alicuota_.end() && !AlicuotaValida(ValorImporte(c))) {
        mostrarMensaje(kAlicuotaErronea, Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        SenalarError(c);
        return false;
    }
    FormatearImporte(c);
    return true;
}

}  // namespace rvx
