#include "common/ventanas/selectorlista.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/errores.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "common/modelorowset.h"
#include "core/rowset.h"
#include "core/traspaso.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

namespace {
constexpr int kFilasVisibles = 12;

bool esEnter(const QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<const QKeyEvent*>(e)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}
}  // namespace

SelectorLista::SelectorLista(const Definicion& definicion, QWidget* padre)
    : Dialogo(definicion.nombre, definicion.titulo, definicion.temaAyuda, padre), def_(definicion) {
    armar();
}

SelectorLista::~SelectorLista() = default;

void SelectorLista::armar() {
    fraLista_ = new QFrame(this);
    fraLista_->setObjectName(QStringLiteral("fraLista"));
    fraLista_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    txtBuscar_ = new QLineEdit(fraLista_);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->installEventFilter(this);
    // Lo escrito en la búsqueda se sigue escribiendo al volver a ella.
    sinSeleccionarAlEntrar(txtBuscar_);

    modelo_ = new ModeloRowSet(this);
    dbgLista_ = new QTableView(fraLista_);
    dbgLista_->setObjectName(QStringLiteral("dbgLista"));
    dbgLista_->setModel(modelo_);
    PrepararGrilla(dbgLista_);
    dbgLista_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbgLista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgLista_->verticalHeader()->hide();
    dbgLista_->installEventFilter(this);
    connect(dbgLista_, &QAbstractItemView::doubleClicked, this, &SelectorLista::elegir);

    // Ancho de la grilla: el de sus columnas, para que ninguna quede cortada ni sobre espacio.
    int ancho = 2 * dbgLista_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dbgLista_);
    for (int i = 0; i < def_.columnas.size(); ++i) ancho += anchoColumna(i);
    const int alto = 2 * dbgLista_->frameWidth() + dbgLista_->horizontalHeader()->sizeHint().height() +
                     kFilasVisibles * dbgLista_->verticalHeader()->defaultSectionSize();
    dbgLista_->setFixedSize(ancho, alto);

    auto* marco = new QVBoxLayout(fraLista_);
    marco->setContentsMargins(8, 8, 8, 8);
    marco->setSpacing(6);
    marco->addWidget(txtBuscar_);
    marco->addWidget(dbgLista_);

    auto* linea = new QFrame(this);
    linea->setObjectName(QStringLiteral("linSeparador"));
    linea->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    cmdAnterior_ = Boton(this, "cmdAnterior", QStringLiteral("&Anterior"));
    cmdSiguiente_ = Boton(this, "cmdSiguiente", QStringLiteral("&Siguiente"));
    if (def_.conAceptar) {
        cmdAceptar_ = Boton(this, "cmdAceptar", QStringLiteral("Aceptar"));
        cmdAceptar_->setDefault(true);
        connect(cmdAceptar_, &QPushButton::clicked, this, &SelectorLista::elegir);
    }
    cmdCancelar_ = botonSalir(this, "cmdCancelar", def_.conAceptar ? QStringLiteral("Cancelar") : QStringLiteral("&Cancelar"));
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { buscarOtra(-1); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { buscarOtra(1); });

    auto* botones = new QHBoxLayout;
    botones->setSpacing(6);
    for (QPushButton* b : {cmdAnterior_, cmdSiguiente_, cmdAceptar_, cmdCancelar_}) {
        if (!b) continue;
        if (b == cmdAceptar_ || (b == cmdCancelar_ && !cmdAceptar_)) botones->addStretch();
        botones->addWidget(b);
    }

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(10, 10, 10, 10);
    principal->setSpacing(8);
    principal->addWidget(fraLista_);
    principal->addWidget(linea);
    principal->addLayout(botones);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtBuscar_, dbgLista_);
    setTabOrder(dbgLista_, cmdAnterior_);
    setTabOrder(cmdAnterior_, cmdSiguiente_);
    if (cmdAceptar_) {
        setTabOrder(cmdSiguiente_, cmdAceptar_);
        setTabOrder(cmdAceptar_, cmdCancelar_);
    } else {
        setTabOrder(cmdSiguiente_, cmdCancelar_);
    }
    txtBuscar_->setFocus();

    connect(txtBuscar_, &QLineEdit::textChanged, this, &SelectorLista::alCambiarBusqueda);
}

void SelectorLista::cargar(const std::function<std::shared_ptr<RowSet>()>& leer) {
    std::shared_ptr<RowSet> leidas;
    if (estado().BaseDatos) {
        ManejadorEstandar manejador(windowTitle(), QStringLiteral("Cargar"));
        manejador.paso([&] { leidas = leer(); });
    }

    std::vector<QString> plegados;
    if (leidas) {
        const int campo = leidas->indiceCampo(def_.columnas.value(def_.columnaNombre).campo);
        plegados.reserve(size_t(leidas->cantidad()));
        for (int i = 0; i < leidas->cantidad(); ++i) {
            plegados.push_back(leidas->valor(i, campo).toString().toCaseFolded());
        }
        if (leidas->cantidad() > 0) leidas->primero();
    }

    QList<ModeloRowSet::Columna> columnas;
    for (const Columna& c : def_.columnas) {
        const bool numero = c.formato == QLatin1String("0");
        columnas.append({c.campo, c.titulo, c.formato,
                         (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, false});
    }
    filas_ = leidas;
    plegados_ = std::move(plegados);
    modelo_->setRowSet(filas_, columnas);

    for (int i = 0; i < def_.columnas.size(); ++i) dbgLista_->setColumnWidth(i, anchoColumna(i));

    txtBuscar_->setEnabled(cantidadFilas() > 0 || def_.avisoListaVacia.isEmpty());
    alCambiarBusqueda();
}

// Lo que ocupa el dato más largo de la columna, y nunca menos que su título. Los números se miden con
// cifras y los textos con mayúsculas (los nombres se guardan así), más anchas que una letra media.
int SelectorLista::anchoColumna(int columna) const {
    const Columna& c = def_.columnas[columna];
    const QFontMetrics fm = dbgLista_->fontMetrics();
    const QString abecedario = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int dato = int(std::ceil(fm.horizontalAdvance(abecedario) * c.caracteres / double(abecedario.size())));
    if (c.formato == QLatin1String("0"))
        dato = fm.horizontalAdvance(QString(c.caracteres, QLatin1Char('0')));
    else if (!c.formato.isEmpty())
        dato = fm.horizontalAdvance(c.formato);
    const int titulo = dbgLista_->horizontalHeader()->fontMetrics().horizontalAdvance(c.titulo);
    return std::max(dato + 16, titulo + 20);
}

int SelectorLista::cantidadFilas() const { return int(plegados_.size()); }

int SelectorLista::filaActual() const {
    const QModelIndex i = dbgLista_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QString SelectorLista::textoCelda(int fila, int columna) const {
    return modelo_->data(modelo_->index(fila, columna), Qt::DisplayRole).toString();
}

QVariant SelectorLista::valorCampo(int fila, const QString& campo) const {
    return filas_->valor(fila, campo);
}

QStringList SelectorLista::valoresBloque(int fila) const {
    QStringList valores;
    for (int c = 0; c < def_.columnas.size(); ++c) valores << textoCelda(fila, c);
    return valores;
}

void SelectorLista::irAFila(int fila) {
    const QModelIndex i = modelo_->index(fila, 0);
    if (!i.isValid()) return;
    dbgLista_->setCurrentIndex(i);
    dbgLista_->scrollTo(i);
}

// El texto se busca como texto, en cualquier parte del nombre y sin distinguir mayúsculas: "%", "_"
// y las comillas que escriba el usuario son caracteres como cualquier otro.
void SelectorLista::alCambiarBusqueda() {
    if (copiando_) return;
    const int n = cantidadFilas();
    if (n == 0) return;
    const QString buscado = txtBuscar_->text();
    if (buscado.isEmpty()) {
        irAFila(0);
        return;
    }
    const QString aguja = buscado.toCaseFolded();
    for (int i = 0; i < n; ++i)
        if (plegados_[size_t(i)].contains(aguja)) {
            irAFila(i);
            return;
        }
    irAFila(def_.sinCoincidenciaAlPrimero ? 0 : n - 1);
}

void SelectorLista::buscarOtra(int paso) {
    const int n = cantidadFilas();
    const QString aguja = txtBuscar_->text().toCaseFolded();
    for (int i = filaActual() + paso; i >= 0 && i < n; i += paso)
        if (plegados_[size_t(i)].contains(aguja)) {
            irAFila(i);
            return;
        }
}

// Enter en la búsqueda completa el nombre de la fila elegida y pasa a la grilla, donde otro Enter la
// elige. El nombre copiado no se vuelve a buscar: la fila elegida es la que el usuario ve, aunque
// otro nombre anterior también contenga ese texto.
void SelectorLista::copiarNombreYSeguir() {
    if (const int f = filaActual(); f >= 0) {
        copiando_ = true;
        txtBuscar_->setText(textoCelda(f, def_.columnaNombre));
        copiando_ = false;
    }
    focusNextChild();
}

void SelectorLista::elegir() {
    const int f = filaActual();
    if (f < 0) return;
    const QStringList valores = valoresBloque(f);
    limpiarTraspaso();
    ponerTraspaso(def_.rotulo + QLatin1Char('\r') + valores.join(QLatin1Char('\r')));
    accept();
}

void SelectorLista::showEvent(QShowEvent* e) {
    Dialogo::showEvent(e);
    // El aviso va una vez que la ventana está a la vista, sobre ella, y con la cantidad de filas del
    // tipo pedido (quien llama puede cambiarlo entre crear el selector y mostrarlo).
    if (!e->spontaneous()) QTimer::singleShot(0, this, &SelectorLista::avisarSiVacia);
}

void SelectorLista::avisarSiVacia() {
    if (!isVisible() || cantidadFilas() > 0 || def_.avisoListaVacia.isEmpty()) return;
    mostrarMensaje(def_.avisoListaVacia, Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
}

bool SelectorLista::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate) QTimer::singleShot(0, this, &SelectorLista::retomarFoco);
    return Dialogo::event(e);
}

// Mientras está abierto, el selector no cede el foco a otra ventana del programa. Sí lo dejan su
// ayuda y los mensajes que aparecen encima, y tampoco pelea con otros programas.
void SelectorLista::retomarFoco() {
    if (!isVisible()) return;
    QWidget* activa = QApplication::activeWindow();
    if (!activa || activa == this || activa == ventanaAyuda()) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) return;
    for (QWidget* w = activa; w; w = w->parentWidget())
        if (w == this) return;
    raise();
    activateWindow();
}

bool SelectorLista::eventFilter(QObject* objeto, QEvent* e) {
    if (esEnter(e)) {
        if (objeto == txtBuscar_) {
            copiarNombreYSeguir();
            return true;
        }
        if (objeto == dbgLista_) {
            elegir();
            return true;
        }
    }
    return Dialogo::eventFilter(objeto, e);
}

}  // namespace rvx
