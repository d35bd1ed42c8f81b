/*
 * Builds a fixed list of kFilas activities, each with a code, a name and a rate, picked from a
 * catalogue tree or typed as codes. armarArbol loads the tree (category, division, activity) once.
 * Every node is also indexed by key in nodos_, so a code typed in a row can select its node.
 * Picking a node stores its code in recordado_. A double click, or entering an empty row's code,
 * then puts that activity in the first free row through colocarActividad, which refuses duplicates
 * and unknown codes. The rows sit in a container that vsb_ scrolls inside picActividades_, laid
 * out by hand in acomodar and acomodarFilas; a drag bar sets the tree height. The signals report a
 * full list and rows emptied or copied, so callers can keep the columns added with agregarColumna
 * in step.
 */
#include "register/ventanas/selectoractividades.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/vigiafoco.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/actividades.h"

// Las imágenes del árbol van en la biblioteca estática de ventanas: hay que registrarlas a mano.
static void iniciarImagenesActividades() { Q_INIT_RESOURCE(actividades); }

namespace rvx {

using padron::digitos;
using padron::numeroDeCampo;

namespace {

constexpr int kAltoBarra = 5;      // la barra divisoria; un poco más alta que en el original, para tomarla
constexpr int kMinimoArbol = 40;   // el árbol nunca desaparece del todo al arrastrar la barra
constexpr int kAnchoBoton = 26;
constexpr int kSeparacion = 4;
// This dynamic property holds a widget's row index. filaDe reads it, and any widget without it
// counts as no row (-1).
const char* const kPropFila = "fila";

// The roles start at Qt::UserRole so they do not clash with Qt's own item roles. The root is
// tagged "Categorías" in RolEtiqueta, which is what the expand and collapse handler checks.
enum Rol { RolClave = Qt::UserRole, RolTipo, RolEtiqueta };

struct Iconos {
    QIcon cerrada, abierta, vacia, marcada;
};

const Iconos& iconos() {
    // As a function-local static, the icons are built on the first call, which happens in the
    // constructor after the resource has been registered.
    static const Iconos i{QIcon(QStringLiteral(":/actividades/carpeta-cerrada.png")),
                          QIcon(QStringLiteral(":/actividades/carpeta-abierta.png")),
                          QIcon(QStringLiteral(":/actividades/casilla-vacia.png")),
                          QIcon(QStringLiteral(":/actividades/casilla-marcada.png"))};
    return i;
}

// La clave de un nodo: el código seguido de " ID" (categorías, divisiones y actividades comparten el espacio).
QString clave(const QString& codigo) { return codigo + QStringLiteral(" ID"); }

// Al entrar con el mouse el clic posterior quitaría la selección: se selecciona cuando termina.
void seleccionarDespues(QLineEdit* campo) {
    // A zero-delay timer runs after the current event, that is, after the mouse press that gave
    // the focus. The focus check skips the selection if the user has already moved on. Because the
    // timer is parented to campo, it is dropped if the field is destroyed first.
    QTimer::singleShot(0, campo, [campo] {
        if (campo->hasFocus()) SeleccionarTexto(campo);
    });
}

}  // namespace

// Barra entre el árbol y las filas: se arrastra y, al soltarla, el árbol toma esa altura.
class BarraDivisoria : public QWidget {
public:
    explicit BarraDivisoria(QWidget* padre) : QWidget(padre) {
        setObjectName(QStringLiteral("picResize"));
        setCursor(Qt::SizeVerCursor);
    }
    std::function<void(int)> soltada;  // posición en el selector

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        arrastrando_ = true;
        // agarre_ is the grip offset inside the bar, so the bar's top edge, not the pointer,
        // follows the mouse. raise keeps the bar drawn above the tree and the rows while it is
        // dragged.
        agarre_ = int(e->position().y());
        raise();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!arrastrando_) return;
        const int y = mapToParent(e->position().toPoint()).y() - agarre_;
        // The bar is clamped between the top of the selector and its bottom minus the bar height;
        // max(0, …) covers a parent shorter than the bar. For example, with a parent 300 high and
        // a bar 5 high, y stays within 0..295.
        move(x(), std::clamp(y, 0, std::max(0, parentWidget()->height() - height())));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!arrastrando_ || e->button() != Qt::LeftButton) return;
        arrastrando_ = false;
        // The drop position is reported unclamped. setAlturaArbol and acomodar do the final
        // clamping and put the bar back in its laid-out place.
        if (soltada) soltada(mapToParent(e->position().toPoint()).y() - agarre_);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Light));
        // The light line near the top and the mid-tone line near the bottom draw a raised edge.
        p.drawLine(0, 1, width(), 1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, height() - 2, width(), height() - 2);
    }

private:
    bool arrastrando_ = false;
    int agarre_ = 0;
};

SelectorActividades::SelectorActividades(QWidget* padre) : QWidget(padre) {
    // This has to run before iconos() is first called, or the resource paths would not resolve.
    iniciarImagenesActividades();
    setObjectName(QStringLiteral("SelectorActividades"));

    arbol_ = new QTreeWidget(this);
    arbol_->setObjectName(QStringLiteral("tvwCategorias"));
    arbol_->setHeaderHidden(true);
    arbol_->setColumnCount(1);
    arbol_->setUniformRowHeights(true);
    arbol_->setIconSize(QSize(16, 16));
    arbol_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    arbol_->header()->setStretchLastSection(false);
    raiz_ = new QTreeWidgetItem(arbol_);
    raiz_->setText(0, QStringLiteral("Categorías"));
    raiz_->setData(0, RolClave, QStringLiteral("Categorías"));
    raiz_->setData(0, RolTipo, int(TipoNodo::Raiz));
    raiz_->setData(0, RolEtiqueta, QStringLiteral("Categorías"));
    raiz_->setIcon(0, iconos().cerrada);
    // ShowIndicator shows an expand arrow on the root even while it has no children, because
    // armarArbol fills it in later.
    raiz_->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // Entrar y salir de los campos de las filas; dejar el árbol borra su texto de la barra de estado.
    // Cada campo selecciona su texto por su cuenta (seleccionarDespues).
    new VigiaFoco(
        this,
        [this](QWidget* w) {
            // filaDe returns -1 for widgets without the row property, so focus changes anywhere
            // else in the selector are ignored.
            const int fila = filaDe(w);
            if (fila < 0) return;
            if (w == codigo_[std::size_t(fila)]) entrarCodigo(fila);
            else if (w == alicuota_[std::size_t(fila)]) entrarAlicuota(fila);
        },
        [this](QWidget* w, QWidget*) {
            if (w == arbol_) {
                // Leaving the tree clears the node text that nodoElegido put in the status bar.
                if (barraEstado_) barraEstado_->clearMessage();
                return;
            }
            const int fila = filaDe(w);
            if (fila < 0) return;
            if (w == codigo_[std::size_t(fila)]) salirCodigo(fila);
            else if (w == alicuota_[std::size_t(fila)]) salirAlicuota(fila);
        },
        false);

    connect(arbol_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual, QTreeWidgetItem* anterior) {
        // Swapping the icons of the previous and the new current item gives the open folder or
        // ticked box only to the current node.
        iconoNodo(anterior, false);
        iconoNodo(actual, true);
        // Moverse con las flechas es elegir, como el clic; seleccionar desde una fila no.
        if (actual && !seleccionando_) nodoElegido(actual);
    });
    // itemClicked also covers a click on the node that is already current, where
    // currentItemChanged does not fire.
    connect(arbol_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* nodo) { nodoElegido(nodo); });
    connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this] { dobleClic(); });
    auto carpetaRaiz = [this](QTreeWidgetItem* nodo, bool abierta) {
        // Only the root, tagged "Categorías", changes its icon on expand and collapse. Category
        // and division folders change with selection in iconoNodo instead.
        if (nodo->data(0, RolEtiqueta).toString() == QStringLiteral("Categorías"))
            nodo->setIcon(0, abierta ? iconos().abierta : iconos().cerrada);
    };
    connect(arbol_, &QTreeWidget::itemExpanded, this, [carpetaRaiz](QTreeWidgetItem* n) { carpetaRaiz(n, true); });
    connect(arbol_, &QTreeWidget::itemCollapsed, this, [carpetaRaiz](QTreeWidgetItem* n) { carpetaRaiz(n, false); });

    picResize_ = new BarraDivisoria(this);
    // The drop position from the bar becomes the requested tree height.
    picResize_->soltada = [this](int y) { setAlturaArbol(y); };

    encabezado_ = new QWidget(this);
    encabezado_->setObjectName(QStringLiteral("encabezadoActividades"));

    picActividades_ = new QWidget(this);
    picActividades_->setObjectName(QStringLiteral("picActividades"));
    // The filter on picActividades_ forwards wheel events to vsb_ (see eventFilter).
    picActividades_->installEventFilter(this);
    contenedor_ = new QWidget(picActividades_);
    contenedor_->setObjectName(QStringLiteral("filasActividades"));
    vsb_ = new QScrollBar(Qt::Vertical, picActividades_);
    vsb_->setObjectName(QStringLiteral("vsbRubros"));
    // NoFocus keeps the scrollbar out of the tab chain between row fields.
    vsb_->setFocusPolicy(Qt::NoFocus);
    connect(vsb_, &QScrollBar::valueChanged, this, &SelectorActividades::desplazar);

    menu_ = new QMenu(this);
    QAction* eliminar = menu_->addAction(QStringLiteral("&Eliminar Actividad"));
    eliminar->setObjectName(QStringLiteral("mnuEliminarRubro"));
    connect(eliminar, &QAction::triggered, this, [this] {
        // The row comes from the right click that opened the menu. When filaMenu_ is negative, the
        // row whose code field has focus is used instead; with neither, nothing is deleted.
        int fila = filaMenu_;
        for (int r = 0; fila < 0 && r < kFilas; ++r)
            if (codigo_[std::size_t(r)]->hasFocus()) fila = r;
        if (fila >= 0) eliminarFila(fila);
    });

    prgActividades_ = new QProgressBar(this);
    prgActividades_->setObjectName(QStringLiteral("prgActividades"));
    prgActividades_->setRange(0, 100);
    prgActividades_->hide();

    armarFilas();
}

void SelectorActividades::armarFilas() {
    auto titulo = [this](const char* nombre, const QString& texto, Qt::Alignment alineacion) {
        auto* l = new QLabel(texto, encabezado_);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setAlignment(alineacion | Qt::AlignVCenter);
        return l;
    };
    titulo("lblTitCodigo", QStringLiteral("Código"), Qt::AlignLeft);
    titulo("lblTitActividad", QStringLiteral("Actividad"), Qt::AlignLeft);
    titulo("lblTitAlicuota", QStringLiteral("Alícuota %"), Qt::AlignRight);

    for (int i = 0; i < kFilas; ++i) {
        const auto n = std::size_t(i);
        const QString indice = QStringLiteral("(%1)").arg(i);
        // The button shows the row number counted from 1, while object names use the index counted
        // from 0. NoFocus keeps the buttons out of the tab chain.
        auto* b = new QPushButton(QString::number(i + 1), contenedor_);
        b->setObjectName(QStringLiteral("cmdRow") + indice);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Clic derecho: Eliminar Actividad"));
        auto* c = new QLineEdit(contenedor_);
        c->setObjectName(QStringLiteral("msknCodRubro") + indice);
        // The mask limits the code to six digit positions.
        c->setInputMask(QStringLiteral("999999"));
        auto* l = new QLabel(contenedor_);
        l->setObjectName(QStringLiteral("lblcNomRubro") + indice);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAutoFillBackground(true);
        l->setMargin(2);
        auto* a = new QLineEdit(contenedor_);
        a->setObjectName(QStringLiteral("txtAlicuota") + indice);
        a->setAlignment(Qt::AlignRight);
        a->setMaxLength(9);
        FiltroTeclaDecimal::instalar(a);
        // Each widget of the row gets the row property and this filter, so filaDe and eventFilter
        // can map it back to its row. The filter acts only on presses of the row button.
        for (QWidget* w : std::initializer_list<QWidget*>{b, c, l, a}) {
            w->setProperty(kPropFila, i);
            w->installEventFilter(this);
        }
        boton_[n] = b;
        codigo_[n] = c;
        nombre_[n] = l;
        alicuota_[n] = a;
    }
    ordenTabulacion();

    // Colores de una fila sin resaltar: el fondo de los campos y el texto de los botones.
    paletaCampo_ = codigo_[0]->palette();
    paletaCampo_.setColor(QPalette::Text, paletaCampo_.color(QPalette::ButtonText));
    paletaNombre_ = nombre_[0]->palette();
    paletaNombre_.setColor(QPalette::Window, paletaCampo_.color(QPalette::Base));
    paletaNombre_.setColor(QPalette::WindowText, paletaCampo_.color(QPalette::ButtonText));
    resaltarFila(-1);

    const QFontMetrics fm(font());
    // The row height fits either two lines of the wrapping name or the code field plus margin,
    // whichever is taller. For example, a line spacing of 16 and a field hint of 24 give max(42,
    // 30) = 42.
    altoFila_ = std::max(2 * fm.lineSpacing() + 10, codigo_[0]->sizeHint().height() + 6);
}

void SelectorActividades::ordenTabulacion() {
    // The chain runs tree, then for each row its code, its rate and every extra column, then the
    // next row's code. It is rebuilt after each agregarColumna because the extras change it.
    setTabOrder(arbol_, codigo_[0]);
    for (int i = 0; i < kFilas; ++i) {
        QWidget* anterior = codigo_[std::size_t(i)];
        setTabOrder(anterior, alicuota_[std::size_t(i)]);
        anterior = alicuota_[std::size_t(i)];
        for (const Columna& c : extras_) {
            setTabOrder(anterior, c.controles[std::size_t(i)]);
            anterior = c.controles[std::size_t(i)];
        }
        if (i + 1 < kFilas) setTabOrder(anterior, codigo_[std::size_t(i + 1)]);
    }
}

void SelectorActividades::agregarColumna(const QString& titulo, int ancho,
                                         const std::function<QWidget*(QWidget* contenedor, int fila)>& crear) {
    // crear builds each row's widget inside contenedor_. show is needed because children added to
    // a parent that is already shown stay hidden otherwise. The extra widgets get the row property
    // but not the event filter.
    Columna c;
    c.titulo = titulo;
    c.ancho = ancho;
    c.encabezado = new QLabel(titulo, encabezado_);
    c.encabezado->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < kFilas; ++i) {
        QWidget* w = crear(contenedor_, i);
        w->setProperty(kPropFila, i);
        w->show();
        c.controles[std::size_t(i)] = w;
    }
    extras_.push_back(c);
    ordenTabulacion();
    // Reapplying the current highlight colours the new column's widgets, and acomodar makes room
    // for it.
    resaltarFila(resaltada_);
    acomodar();
}

void SelectorActividades::fijarFila(int fila, bool fija) {
    // A fixed row only disables its code field; the rate stays editable. filaFija reads the same
    // enabled state, and tocarBotonFila sends the focus to the rate instead.
    codigo_[std::size_t(fila)]->setEnabled(!fija);
}

bool SelectorActividades::filaFija(int fila) const { return !codigo_[std::size_t(fila)]->isEnabled(); }

void SelectorActividades::setBarraEstado(QStatusBar* barra) {
    barraEstado_ = barra;
    if (!barra) return;
    // The progress bar is moved into a panel that takes stretch 1 in the status bar. The panel
    // stays hidden until armarArbol shows it while loading.
    panelPrg_ = new QWidget(barra);
    panelPrg_->setObjectName(QStringLiteral("Prg"));
    auto* l = new QHBoxLayout(panelPrg_);
    l->setContentsMargins(5, 1, 5, 1);
    prgActividades_->setParent(panelPrg_);
    prgActividades_->show();
    l->addWidget(prgActividades_);
    barra->addWidget(panelPrg_, 1);
    panelPrg_->hide();
}

// ------------------------------------------------------------------ árbol

QTreeWidgetItem* SelectorActividades::nuevoNodo(const QString& claveNodo, const QString& texto, TipoNodo tipo) {
    auto* n = new QTreeWidgetItem;
    n->setText(0, texto);
    n->setData(0, RolClave, claveNodo);
    n->setData(0, RolTipo, int(tipo));
    if (tipo == TipoNodo::Actividad) {
        n->setData(0, RolEtiqueta, QStringLiteral("Actividad"));
        n->setIcon(0, iconos().vacia);
    } else {
        n->setIcon(0, iconos().cerrada);
    }
    // Every node, activities included, is indexed by its key. Because insert replaces, a later
    // node with the same key takes that key's place in nodos_.
    nodos_.insert(claveNodo, n);
    return n;
}

void SelectorActividades::armarArbol() {
    if (arbolArmado_) return;
    // The flag is set before the database check, so with no database the tree stays empty and the
    // load is not tried again.
    arbolArmado_ = true;
    if (!estado().BaseDatos) return;
    const CursorEspera espera;
    if (panelPrg_) {
        barraEstado_->clearMessage();
        panelPrg_->show();
    }
    prgActividades_->setValue(0);

    ManejadorEstandar m(window()->windowTitle(), QStringLiteral("tvwCategorias"));
    QList<padron::CategoriaDelCatalogo> catalogo;
    // If the read does not assign, catalogo stays empty and the loop adds nothing.
    m.paso([&catalogo] { catalogo = padron::leerCatalogoActividades(rvx::bd()); });

    const int total = int(catalogo.size());
    for (int i = 0; i < total; ++i) {
        const auto& c = catalogo[i];
        QTreeWidgetItem* categoria = nuevoNodo(clave(c.codigo), c.nombre, TipoNodo::Carpeta);
        for (const auto& d : c.divisiones) {
            QTreeWidgetItem* division = nuevoNodo(clave(QString::number(d.numero)), d.nombre, TipoNodo::Carpeta);
            for (const auto& a : d.actividades)
                division->addChild(nuevoNodo(clave(QString::number(a.codigo)), a.nombre, TipoNodo::Actividad));
            categoria->addChild(division);
        }
        raiz_->addChild(categoria);
        // The progress is counted per category: 3 of 8 gives 3*100/8 = 37. Inside the loop total
        // is at least 1, so the division is always defined.
        prgActividades_->setValue((i + 1) * 100 / total);
        // Repaints, including the progress bar, while excluding user input, so clicks cannot reach
        // the half-built tree.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    if (panelPrg_) panelPrg_->hide();
}

void SelectorActividades::iconoNodo(QTreeWidgetItem* nodo, bool seleccionado) {
    if (!nodo) return;
    switch (TipoNodo(nodo->data(0, RolTipo).toInt())) {
    // Folders show as open and activities as ticked only while current. The root is left alone
    // because its icon follows expansion.
    case TipoNodo::Carpeta: nodo->setIcon(0, seleccionado ? iconos().abierta : iconos().cerrada); break;
    case TipoNodo::Actividad: nodo->setIcon(0, seleccionado ? iconos().marcada : iconos().vacia); break;
    case TipoNodo::Raiz: break;
    }
}

void SelectorActividades::nodoElegido(QTreeWidgetItem* nodo) {
    if (barraEstado_) barraEstado_->showMessage(nodo->text(0));
    const QString c = nodo->data(0, RolClave).toString();
    const int fin = int(c.indexOf(QStringLiteral(" ID")));
    // For example, key "1234 ID" gives 1234, and the root key "Categorías" has no " ID", so fin is
    // -1 and the result is 0.
    recordado_ = fin > 0 ? c.left(fin).toLongLong() : 0;  // una categoría ("A ID") no es un número: nada
}

void SelectorActividades::dobleClic() {
    const int fila = primeraFilaVacia();
    // When no row is free, the selector beeps and emits listaLlena. A recordado_ of 0, from the
    // root or a category, places nothing.
    if (fila < 0) {
        QApplication::beep();
        emit listaLlena();
        return;
    }
    if (recordado_) colocarActividad(fila, recordado_);
}

void SelectorActividades::seleccionarActividad(qint64 codigo) {
    QTreeWidgetItem* nodo = nodos_.value(clave(QString::number(codigo)));
    // The treeWidget check rejects nodes already indexed but not yet attached to this tree.
    if (!nodo || nodo->treeWidget() != arbol_) return;
    // seleccionando_ stops the currentItemChanged handler from treating this as a pick, so showing
    // a row's activity does not overwrite recordado_.
    seleccionando_ = true;
    for (QTreeWidgetItem* p = nodo->parent(); p; p = p->parent()) p->setExpanded(true);
    arbol_->setCurrentItem(nodo);
    arbol_->scrollToItem(nodo);
    seleccionando_ = false;
}

// ------------------------------------------------------------------ filas

QList<padron::FilaActividad> SelectorActividades::filas() const {
    QList<padron::FilaActividad> f;
    // Every row is returned in order, empty ones included, with the texts as they stand in the
    // fields.
    for (int i = 0; i < kFilas; ++i) f.append({codigo_[std::size_t(i)]->text(), alicuota_[std::size_t(i)]->text()});
    return f;
}

void SelectorActividades::vaciarFila(int fila) {
    const auto n = std::size_t(fila);
    AsignarTextoMascara(codigo_[n], QString());
    nombre_[n]->clear();
    nombre_[n]->setToolTip(QString());
    alicuota_[n]->clear();
    // Clearing codigoPuesto_ makes the next salirCodigo treat any typed code as new. Re-enabling
    // the code field undoes fijarFila.
    codigoPuesto_[n].clear();
    codigo_[n]->setEnabled(true);
    emit filaVaciada(fila);
}

void SelectorActividades::limpiar() {
    for (int i = 0; i < kFilas; ++i) vaciarFila(i);
    recordado_ = 0;
    resaltarFila(-1);
}

void SelectorActividades::mostrarActividades(const QList<padron::Actividad>& actividades) {
    for (int i = 0; i < kFilas; ++i) {
        vaciarFila(i);
        // Activities beyond kFilas are not shown.
        if (i < actividades.size()) mostrarEnFila(i, actividades[i]);
    }
}

int SelectorActividades::primeraFilaVacia() const {
    for (int i = 0; i < kFilas; ++i)
        if (!numeroDeCampo(codigo_[std::size_t(i)]->text())) return i;
    return -1;
}

bool SelectorActividades::colocarActividad(int fila, qint64 codigo) {
    if (fila < 0 || fila >= kFilas) return false;
    // A code already present in any row, the target row included, is refused, so the list never
    // holds it twice. An unknown code, for which buscarActividad gives nothing, also leaves the
    // row untouched.
    for (int i = 0; i < kFilas; ++i)
        if (numeroDeCampo(codigo_[std::size_t(i)]->text()) == codigo) return false;
    std::optional<padron::Actividad> a;
    ManejadorEstandar m(window()->windowTitle(), QStringLiteral("8264Rub"));
    m.paso([&] { a = padron::buscarActividad(rvx::bd(), codigo); });
    if (!a) return false;
    mostrarEnFila(fila, *a);
    return true;
}

void SelectorActividades::mostrarEnFila(int fila, const padron::Actividad& a) {
    const auto n = std::size_t(fila);
    AsignarTextoMascara(codigo_[n], QString::number(a.codigo));
    nombre_[n]->setText(a.nombre);
    nombre_[n]->setToolTip(a.nombre);
    alicuota_[n]->setText(padron::formatoAlicuota(a.alicuota));
    // codigoPuesto_ records the code last placed from the catalogue. salirCodigo compares the
    // typed digits with it to tell whether the code changed.
    codigoPuesto_[n] = QString::number(a.codigo);
}

void SelectorActividades::eliminarFila(int fila) {
    if (fila < 0 || fila >= kFilas) return;
    // Each later row moves up one, along with its fixed state, and filaCopiada(r, r + 1) lets the
    // owners of extra columns move their values too. For example, deleting row 1 of five moves
    // rows 2..4 to 1..3 and then empties row 4.
    for (int r = fila; r + 1 < kFilas; ++r) {
        const auto n = std::size_t(r), s = std::size_t(r + 1);
        AsignarTextoMascara(codigo_[n], codigo_[s]->text());
        nombre_[n]->setText(nombre_[s]->text());
        nombre_[n]->setToolTip(nombre_[s]->toolTip());
        alicuota_[n]->setText(alicuota_[s]->text());
        codigoPuesto_[n] = codigoPuesto_[s];
        codigo_[n]->setEnabled(codigo_[s]->isEnabled());
        emit filaCopiada(r, r + 1);
    }
    vaciarFila(kFilas - 1);
    resaltarFila(-1);
    filaMenu_ = -1;
}

void SelectorActividades::resaltarFila(int fila) {
    resaltada_ = fila;
    QPalette campo = paletaCampo_, nombre = paletaNombre_;
    QPalette campoResaltado = paletaCampo_, nombreResaltado = paletaNombre_;
    // The highlighted copies swap the field base and the name background to the Highlight colours,
    // and their text to HighlightedText.
    campoResaltado.setColor(QPalette::Base, paletaCampo_.color(QPalette::Highlight));
    campoResaltado.setColor(QPalette::Text, paletaCampo_.color(QPalette::HighlightedText));
    nombreResaltado.setColor(QPalette::Window, paletaCampo_.color(QPalette::Highlight));
    nombreResaltado.setColor(QPalette::WindowText, paletaCampo_.color(QPalette::HighlightedText));
    for (int i = 0; i < kFilas; ++i) {
        const auto n = std::size_t(i);
        const bool r = i == fila;
        codigo_[n]->setPalette(r ? campoResaltado : campo);
        alicuota_[n]->setPalette(r ? campoResaltado : campo);
        nombre_[n]->setPalette(r ? nombreResaltado : nombre);
        for (const Columna& c : extras_) c.controles[n]->setPalette(r ? campoResaltado : campo);
    }
}

int SelectorActividades::primeraAlicuotaErronea() const {
    for (int i = 0; i < kFilas; ++i) {
        const QString t = alicuota_[std::size_t(i)]->text();
        // Empty rates are skipped. Others are parsed, with unreadable text counting as 0, and
        // checked with alicuotaValida. The result is the first failing row, or -1 if none fails.
        if (t.trimmed().isEmpty()) continue;
        if (!padron::alicuotaValida(padron::leerNumero(t).value_or(0))) return i;
    }
    return -1;
}

void SelectorActividades::senalarAlicuotaErronea(int fila) {
    mostrarMensaje(padron::kAlicuotaErronea, Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
    SenalarError(alicuota_[std::size_t(fila)]);
}

void SelectorActividades::tocarBotonFila(int fila, bool derecho) {
    resaltarFila(fila);
    // A fixed row sends the focus to its rate, since its code field is disabled. Only non-fixed
    // rows open the delete menu on a right click.
    if (filaFija(fila)) {
        alicuota_[std::size_t(fila)]->setFocus(Qt::MouseFocusReason);
        return;
    }
    codigo_[std::size_t(fila)]->setFocus(Qt::MouseFocusReason);
    if (!derecho) return;
    filaMenu_ = fila;
    menu_->popup(QCursor::pos());
}

void SelectorActividades::entrarCodigo(int fila) {
    const auto n = std::size_t(fila);
    // Entering a row that has a code selects that code in the tree. Entering an empty row with a
    // remembered pick places it in the first free row, which may be above this one, and then
    // forgets it so it is placed only once.
    if (const auto c = numeroDeCampo(codigo_[n]->text())) {
        seleccionarActividad(*c);
    } else if (recordado_) {
        // Tocar una actividad en el árbol y pasar a una fila vacía la pone en la lista.
        colocarActividad(primeraFilaVacia(), recordado_);
        recordado_ = 0;
    }
    asegurarVisible(fila);
    seleccionarDespues(codigo_[n]);
}

void SelectorActividades::salirCodigo(int fila) {
    const auto n = std::size_t(fila);
    // digitos strips the mask, leaving only digits that can be compared with codigoPuesto_.
    const QString escrito = digitos(codigo_[n]->text());
    // Pasar por el campo sin cambiar el código no vuelve a poner la alícuota del catálogo: la que el
    // usuario corrigió en la fila se conserva.
    if (escrito == codigoPuesto_[n]) return;
    // Borrar el código vacía la fila entera, como un código que no se acepta: nada queda a la vista
    // que no se vaya a grabar.
    vaciarFila(fila);
    // An unknown or duplicate code leaves the row empty, because colocarActividad refuses it after
    // the row was already emptied.
    if (!escrito.isEmpty()) colocarActividad(fila, escrito.toLongLong());
}

void SelectorActividades::entrarAlicuota(int fila) {
    const auto n = std::size_t(fila);
    // On entry the rate is rewritten in its editing form; text that does not parse is treated as
    // 0.
    alicuota_[n]->setText(padron::alicuotaParaEditar(padron::leerNumero(alicuota_[n]->text()).value_or(0)));
    if (const auto c = numeroDeCampo(codigo_[n]->text())) seleccionarActividad(*c);
    asegurarVisible(fila);
    seleccionarDespues(alicuota_[n]);
}

void SelectorActividades::salirAlicuota(int fila) {
    const auto n = std::size_t(fila);
    const double valor = padron::leerNumero(alicuota_[n]->text()).value_or(0);
    // On leaving, the rate is parsed (0 if unreadable) and reformatted. If alicuotaValida rejects
    // it, the error is shown and the value stays in the field.
    alicuota_[n]->setText(padron::formatoAlicuota(valor));
    if (!padron::alicuotaValida(valor)) senalarAlicuotaErronea(fila);
}

int SelectorActividades::filaDe(QObject* objeto) const {
    const QVariant v = objeto->property(kPropFila);
    return v.isValid() ? v.toInt() : -1;
}

bool SelectorActividades::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == picActividades_ && evento->type() == QEvent::Wheel) {
        // A wheel over the panel is sent to the scrollbar and consumed, so the rows scroll even
        // when the pointer is not over the bar.
        QCoreApplication::sendEvent(vsb_, evento);
        return true;
    }
    const int fila = filaDe(objeto);
    if (fila < 0) return QWidget::eventFilter(objeto, evento);
    const auto n = std::size_t(fila);
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        // Only left and right presses on the row button are consumed. Every other event, presses
        // on the code and rate fields included, goes on to the widget.
        if (objeto == boton_[n]) {
            const auto boton = static_cast<QMouseEvent*>(evento)->button();
            if (boton == Qt::LeftButton || boton == Qt::RightButton) {
                tocarBotonFila(fila, boton == Qt::RightButton);
                return true;
            }
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// ------------------------------------------------------------------ disposición

void SelectorActividades::setAlturaArbol(int altura) {
    // A negative height becomes 0, and acomodar then raises it to kMinimoArbol. While
    // alturaPedida_ is still negative, the tree takes half the height.
    alturaPedida_ = std::max(0, altura);
    acomodar();
    // Con otra altura las filas vuelven a verse desde la primera.
    vsb_->setValue(0);
}

void SelectorActividades::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    acomodar();
}

void SelectorActividades::acomodar() {
    const int w = width(), h = height();
    const int altoEncabezado = encabezado_->fontMetrics().height() + 6;
    // The maximum leaves room for the bar, the header and at least one row, and is never below
    // kMinimoArbol. For example, with h = 400, a header of 20 and rows of 42, the maximum is 333;
    // with no drag the tree is 200.
    const int maximo = std::max(kMinimoArbol, h - kAltoBarra - altoEncabezado - altoFila_);
    alturaArbol_ = std::clamp(alturaPedida_ < 0 ? h / 2 : alturaPedida_, kMinimoArbol, maximo);
    arbol_->setGeometry(0, 0, w, alturaArbol_);
    picResize_->setGeometry(0, alturaArbol_, w, kAltoBarra);
    encabezado_->setGeometry(0, alturaArbol_ + kAltoBarra, w, altoEncabezado);
    const int yPanel = alturaArbol_ + kAltoBarra + altoEncabezado;
    // El panel muestra filas enteras: lo que no alcanza para una fila más queda libre debajo.
    const int libre = std::max(0, h - yPanel);
    // For example, 200 free pixels with rows of 42 give 200 - 32 = 168, which is four whole rows.
    picActividades_->setGeometry(0, yPanel, w, altoFila_ > 0 ? libre - libre % altoFila_ : libre);
    acomodarFilas();
}

void SelectorActividades::acomodarFilas() {
    const int anchoVsb = vsb_->sizeHint().width();
    const int ancho = picActividades_->width() - anchoVsb;
    vsb_->setGeometry(ancho, 0, anchoVsb, picActividades_->height());

    // La barra va de 0 a la posición de la última fila; paso grande: la mitad; paso chico: un noveno más uno.
    const int rango = (kFilas - 1) * altoFila_;
    vsb_->setRange(0, rango);
    vsb_->setPageStep(rango / 2);
    vsb_->setSingleStep(int(std::lround(rango / 9.0 + 1)));

    const QFontMetrics fm(font());
    const int anchoCodigo = fm.horizontalAdvance(QStringLiteral("0000000")) + 14;
    const int anchoAlicuota = fm.horizontalAdvance(QStringLiteral("100,000")) + 16;
    const int xCodigo = kSeparacion + kAnchoBoton + kSeparacion;
    const int xNombre = xCodigo + anchoCodigo + kSeparacion;
    int anchoExtras = 0;
    for (const Columna& c : extras_) anchoExtras += c.ancho + kSeparacion;
    // The rate and the extra columns are aligned to the right against the scrollbar, and the name
    // takes the width that remains, at least 20 pixels.
    const int xAlicuota = ancho - kSeparacion - anchoAlicuota - anchoExtras;
    const int anchoNombre = std::max(20, xAlicuota - kSeparacion - xNombre);
    const int altoCampo = codigo_[0]->sizeHint().height();
    const int altoBoton = std::min(altoFila_ - 4, altoCampo);

    // The container holds every row and is shifted up by the scroll value; desplazar does the same
    // when the bar moves.
    contenedor_->setGeometry(0, -vsb_->value(), ancho, kFilas * altoFila_);
    for (int i = 0; i < kFilas; ++i) {
        const auto n = std::size_t(i);
        const int y = i * altoFila_;
        boton_[n]->setGeometry(kSeparacion, y + (altoFila_ - altoBoton) / 2, kAnchoBoton, altoBoton);
        codigo_[n]->setGeometry(xCodigo, y + (altoFila_ - altoCampo) / 2, anchoCodigo, altoCampo);
        nombre_[n]->setGeometry(xNombre, y + 1, anchoNombre, altoFila_ - 2);
        alicuota_[n]->setGeometry(xAlicuota, y + (altoFila_ - altoCampo) / 2, anchoAlicuota, altoCampo);
        int x = xAlicuota + anchoAlicuota + kSeparacion;
        for (const Columna& c : extras_) {
            c.controles[n]->setGeometry(x, y + (altoFila_ - altoCampo) / 2, c.ancho, altoCampo);
            x += c.ancho + kSeparacion;
        }
    }

    const int altoEncabezado = encabezado_->height();
    auto ubicar = [&](const char* nombre, int x, int anchoTitulo) {
        if (auto* l = encabezado_->findChild<QLabel*>(QString::fromLatin1(nombre)))
            l->setGeometry(x, 0, anchoTitulo, altoEncabezado);
    };
    ubicar("lblTitCodigo", xCodigo, anchoCodigo);
    ubicar("lblTitActividad", xNombre, anchoNombre);
    // The rate title is widened 20 pixels to the left so its longer caption fits over the
    // right-aligned field.
    ubicar("lblTitAlicuota", xAlicuota - 20, anchoAlicuota + 20);
    int x = xAlicuota + anchoAlicuota + kSeparacion;
    for (const Columna& c : extras_) {
        c.encabezado->setGeometry(x, 0, c.ancho, altoEncabezado);
        x += c.ancho + kSeparacion;
    }
}

void SelectorActividades::desplazar(int valor) { contenedor_->move(0, -valor); }

void SelectorActividades::asegurarVisible(int fila) {
    const int arriba = fila * altoFila_;
    const int visible = picActividades_->height();
    // A row above the view is scrolled to its top. A row below the view is scrolled until its
    // bottom meets the panel bottom, capped at the maximum. For example, row 5 with rows of 42, a
    // view of 168 and value 0 gives 210 + 42 > 168, so the value becomes 84.
    if (arriba < vsb_->value()) vsb_->setValue(arriba);
    else if (arriba + altoFila_ > vsb_->value() + visible) vsb_->setValue(std::min(vsb_->maximum(), arriba + altoFila_ - visible));
}

}  // namespace rvx
