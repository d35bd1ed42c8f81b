#pragma once
// Selector de actividades: el árbol Categorías → categorías → divisiones → actividades (tablas
// Categorias, DivisionCategorias y 8264Rub) sobre las diez filas de actividades del contribuyente,
// cada una con su botón de fila, código, nombre y alícuota. Lo usan el padrón de contribuyentes y los
// formularios de inscripción: una sola pieza, no una copia por ventana.
//
// Nombres de los controles: tvwCategorias, picResize (barra divisoria), picActividades (panel de
// filas), vsbRubros (barra de desplazamiento), cmdRow(i), msknCodRubro(i), lblcNomRubro(i),
// txtAlicuota(i) para i = 0..9, el menú mnuEliminarRubro y, en la barra de estado, el panel "Prg" con
// prgActividades.
#include <QHash>
#include <QList>
#include <QPalette>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "register/contribuyentes.h"

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace rvx {

class BarraDivisoria;

class SelectorActividades : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilas = padron::kFilasActividad;

    explicit SelectorActividades(QWidget* padre = nullptr);

    // La barra de estado de la ventana dueña: muestra el texto del nodo tocado y, mientras se arma el
    // árbol, la barra de progreso en su panel "Prg".
    void setBarraEstado(QStatusBar* barra);

    // Lee las tres tablas y arma el árbol. Solo la primera vez; las siguientes no hace nada.
    void armarArbol();
    bool arbolArmado() const { return arbolArmado_; }

    // ---- Filas ----
    QLineEdit* campoCodigo(int fila) const { return codigo_[std::size_t(fila)]; }
    QLabel* etiquetaNombre(int fila) const { return nombre_[std::size_t(fila)]; }
    QLineEdit* campoAlicuota(int fila) const { return alicuota_[std::size_t(fila)]; }
    QPushButton* botonFila(int fila) const { return boton_[std::size_t(fila)]; }

    // Las diez filas como están en pantalla.
    QList<padron::FilaActividad> filas() const;
    // Llena las filas con la lista (las que sobran quedan vacías).
    void mostrarActividades(const QList<padron::Actividad>& actividades);
    // Vacía las diez filas y olvida el código recordado del árbol.
    void limpiar();

    // Pone la actividad del catálogo en la fila, con su alícuota del catálogo. No hace nada (false) si
    // el código ya está en alguna fila o no está en el catálogo.
    bool colocarActividad(int fila, qint64 codigo);
    int primeraFilaVacia() const;  // -1 si las diez tienen código
    // Quita la fila: las de abajo suben una, la última queda vacía y ninguna queda resaltada.
    void eliminarFila(int fila);
    void resaltarFila(int fila);  // -1: ninguna
    int filaResaltada() const { return resaltada_; }

    // La primera fila cuya alícuota está fuera de 0..99,99 (-1 si ninguna). Cada alícuota se controla al
    // salir de su campo; esto es para quien graba, por si una quedó sin controlar.
    int primeraAlicuotaErronea() const;
    // Avisa "Alicuota errónea." y señala el campo de la fila.
    void senalarAlicuotaErronea(int fila);

    // El código del último nodo tocado en el árbol (0: ninguno).
    qint64 codigoRecordado() const { return recordado_; }
    void olvidarCodigoRecordado() { recordado_ = 0; }
    // Selecciona el nodo de la actividad (y abre sus ramas para que se vea).
    void seleccionarActividad(qint64 codigo);

    QTreeWidget* arbol() const { return arbol_; }
    QScrollBar* barraDesplazamiento() const { return vsb_; }
    int alturaArbol() const { return alturaArbol_; }
    int altoFila() const { return altoFila_; }
    // Lo mismo que soltar la barra divisoria a esa altura (medida desde el borde superior del árbol).
    void setAlturaArbol(int altura);

    // ---- Lo que una ventana agrega a las filas ----
    // Una columna más al final de cada fila: "crear" hace el control de cada fila dentro del panel. Los
    // controles siguen a la alícuota en el orden de tabulación, se resaltan con su fila y, al quitar
    // una fila, la ventana los sube con filaCopiada y deja el último con filaVaciada.
    void agregarColumna(const QString& titulo, int ancho, const std::function<QWidget*(QWidget* contenedor, int fila)>& crear);
    QWidget* controlColumna(int columna, int fila) const { return extras_[std::size_t(columna)].controles[std::size_t(fila)]; }
    // Una fila fija (una actividad ya guardada): su código no se cambia, su botón pasa el foco a la
    // alícuota y no ofrece "Eliminar Actividad". Vaciar la fila la suelta.
    void fijarFila(int fila, bool fija);
    bool filaFija(int fila) const;

    // Lo que hacen los botones de fila (izquierdo y derecho) y el menú emergente.
    void tocarBotonFila(int fila, bool derecho);
    QMenu* menuFilas() const { return menu_; }

signals:
    // Doble clic en el árbol con las diez filas ocupadas (además suena el aviso).
    void listaLlena();
    // Al quitar una fila: lo de la fila "origen" pasó a "destino"; "fila" quedó vacía.
    void filaCopiada(int destino, int origen);
    void filaVaciada(int fila);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class TipoNodo { Raiz, Carpeta, Actividad };

    void armarFilas();
    void acomodar();
    void acomodarFilas();
    void desplazar(int valor);
    void asegurarVisible(int fila);

    QTreeWidgetItem* nuevoNodo(const QString& clave, const QString& texto, TipoNodo tipo);
    void iconoNodo(QTreeWidgetItem* nodo, bool seleccionado);
    void nodoElegido(QTreeWidgetItem* nodo);
    void dobleClic();

    void entrarCodigo(int fila);
    void salirCodigo(int fila);
    void entrarAlicuota(int fila);
    void salirAlicuota(int fila);
    void vaciarFila(int fila);
    void mostrarEnFila(int fila, const padron::Actividad& a);
    int filaDe(QObject* objeto) const;

    QTreeWidget* arbol_;
    QTreeWidgetItem* raiz_;
    BarraDivisoria* picResize_;
    QWidget* encabezado_;
    QWidget* picActividades_;
    QWidget* contenedor_;
    QScrollBar* vsb_;
    QMenu* menu_;
    QStatusBar* barraEstado_ = nullptr;
    QWidget* panelPrg_ = nullptr;
    QProgressBar* prgActividades_;

    std::array<QPushButton*, kFilas> boton_{};
    std::array<QLineEdit*, kFilas> codigo_{};
    std::array<QLabel*, kFilas> nombre_{};
    std::array<QLineEdit*, kFilas> alicuota_{};
    std::array<QString, kFilas> codigoPuesto_{};  // el código que el programa puso en cada fila

    struct Columna {
        QString titulo;
        int ancho = 0;
        std::array<QWidget*, kFilas> controles{};
        QLabel* encabezado = nullptr;
    };
    std::vector<Columna> extras_;
    void ordenTabulacion();

    QHash<QString, QTreeWidgetItem*> nodos_;  // por clave ("110010 ID")
    QPalette paletaCampo_, paletaNombre_;
    bool arbolArmado_ = false;
    bool seleccionando_ = false;  // la selección la cambia el programa, no el usuario
    qint64 recordado_ = 0;
    int resaltada_ = -1;
    int filaMenu_ = -1;
    int alturaPedida_ = -1;  // la que dejó la barra divisoria; -1: la mitad del alto
    int alturaArbol_ = 0;
    int altoFila_ = 0;
};

}  // namespace rvx
