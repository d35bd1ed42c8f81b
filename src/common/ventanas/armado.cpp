/*
 * Builds the standard pieces of every window, each with a single size rule. Field and read-only
 * label widths come from AnchoPara, so they follow the widget's own font. Each widget gets its
 * parent and object name from the caller. Layouts are returned without a parent, for the caller to
 * install.
 */
#include "common/ventanas/armado.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace rvx {

namespace {
// Floor for command button widths in pixels; a button whose text needs more keeps its size hint.
constexpr int kAnchoBotonMinimo = 88;
// Pixels added to the measured text for the frame and inner margins.
constexpr int kAireCampo = 16;
}  // namespace

// Example: an average character of 7 px and 10 characters give 7 × 10 + 16 = 86 px.
int AnchoPara(const QWidget* w, int caracteres) { return w->fontMetrics().averageCharWidth() * caracteres + kAireCampo; }

QLineEdit* Campo(QWidget* padre, const char* nombre, int largo, const QString& mascara, int caracteres) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    // With no explicit width, one character more than the length leaves room for the cursor: largo
    // 8 gives 9 characters.
    int ancho = AnchoPara(c, caracteres > 0 ? caracteres : largo + 1);
    if (mascara.isEmpty()) {
        c->setMaxLength(largo);
    } else {
        c->setInputMask(mascara);
        QString muestra = mascara;
        // The mask is measured with '9' written as '0', plus one more digit, so a mask wider than
        // the character estimate still fits.
        muestra.replace(QLatin1Char('9'), QLatin1Char('0'));
        ancho = std::max(ancho, c->fontMetrics().horizontalAdvance(muestra + QLatin1Char('0')) + kAireCampo);
    }
    // A fixed width keeps layouts from stretching the field.
    c->setFixedWidth(ancho);
    return c;
}

QLabel* Visor(QWidget* padre, const char* nombre, int caracteres) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setMargin(2);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(AnchoPara(l, caracteres));
    // A throwaway line edit supplies the height a field has in the current style, so the label
    // lines up with fields in the same row.
    const QLineEdit muestra;
    l->setFixedHeight(muestra.sizeHint().height());
    return l;
}

QLabel* Rotulo(QWidget* padre, const QString& texto, const char* nombre, QWidget* campo) {
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (campo) l->setBuddy(campo);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Not auto-default, so Enter on the focused button goes through EnterComoTab, which clicks it.
    b->setAutoDefault(false);
    b->setMinimumWidth(std::max(kAnchoBotonMinimo, b->sizeHint().width()));
    return b;
}

QPushButton* BotonSelector(QWidget* padre, const char* nombre, const QString& ayuda) {
    auto* b = new QPushButton(QStringLiteral("..."), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // The text "..." plus 18 px for the button's frame.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    return b;
}

QHBoxLayout* Fila(std::initializer_list<QWidget*> controles, bool alFinalEstirar) {
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget* w : controles) h->addWidget(w);
    if (alFinalEstirar) h->addStretch(1);
    return h;
}

void RotuloYCampo(QGridLayout* cuadricula, int fila, int columna, const QString& texto, const char* nombreRotulo, QWidget* campo) {
    // The label is parented to the field's parent, so the field must already have one.
    cuadricula->addWidget(Rotulo(campo->parentWidget(), texto, nombreRotulo, campo), fila, columna);
    cuadricula->addWidget(campo, fila, columna + 1);
}

void PrepararGrilla(QTableView* grilla, int filasVisibles) {
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setAlternatingRowColors(true);
    grilla->setTabKeyNavigation(false);
    grilla->setWordWrap(false);
    // Filas de alto fijo: ubicar una fila entre miles no obliga a medir las anteriores.
    grilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 6 px.
    grilla->verticalHeader()->setDefaultSectionSize(grilla->fontMetrics().height() + 6);
    grilla->horizontalHeader()->setHighlightSections(false);
    grilla->horizontalHeader()->setStretchLastSection(true);
    // Must follow the row height set above. Example: frame 1, header 24 and 5 rows of 20 give 2 +
    // 24 + 100 = 126 px.
    if (filasVisibles > 0)
        grilla->setFixedHeight(2 * grilla->frameWidth() + grilla->horizontalHeader()->sizeHint().height() +
                               filasVisibles * grilla->verticalHeader()->defaultSectionSize());
}

}  // namespace rvx
