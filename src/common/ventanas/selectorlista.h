#pragma once
// Base de los selectores de calles, localidades, contribuyentes y proveedores: todos muestran una
// lista fija leída al abrirse, buscan mientras se escribe y, al elegir, dejan un bloque con rótulo en
// el canal de traspaso para que la ventana que los abrió lo lea con su lector (lectores.h).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "common/ventanas/dialogo.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rvx {

class ModeloRowSet;
class RowSet;

class SelectorLista : public Dialogo {
    Q_OBJECT
public:
    struct Columna {
        QString campo;
        QString titulo;
        QString formato;     // el de ModeloRowSet ("0" números enteros, "00-00000000-0" CUIT)
        int caracteres = 0;  // ancho pensado para tantos caracteres del dato
    };
    struct Definicion {
        QString nombre;   // objectName del diálogo
        QString titulo;   // título de la ventana
        QString rotulo;   // primera línea del bloque de traspaso
        QList<Columna> columnas;
        int columnaNombre = 1;              // la que se busca y la que Enter copia al campo de búsqueda
        bool sinCoincidenciaAlPrimero = false;  // sin coincidencia: primera fila (si no, la última)
        bool conAceptar = false;            // botón "Aceptar" y "Cancelar" sin tecla de acceso
        QString avisoListaVacia;            // se avisa al mostrarse si no hay filas ("" no avisa)
        int temaAyuda = 0;
    };

    ~SelectorLista() override;

    // Índice de la fila elegida en la grilla; -1 si la lista está vacía.
    int filaActual() const;
    int cantidadFilas() const;

protected:
    SelectorLista(const Definicion& definicion, QWidget* padre);

    // Lee las filas (una foto de la lista, common/listas.h) y las muestra desde la primera.
    void cargar(const std::function<std::shared_ptr<RowSet>()>& leer);

    // Valores del bloque de la fila, en su orden; por omisión, el texto de cada columna de la grilla.
    virtual QStringList valoresBloque(int fila) const;
    // Texto que la grilla muestra en una celda.
    QString textoCelda(int fila, int columna) const;
    // Valor guardado de un campo de la fila (también de los que la grilla no muestra).
    QVariant valorCampo(int fila, const QString& campo) const;

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void armar();
    int anchoColumna(int columna) const;
    void alCambiarBusqueda();
    void buscarOtra(int paso);
    void irAFila(int fila);
    void copiarNombreYSeguir();
    void elegir();
    void avisarSiVacia();
    void retomarFoco();

    Definicion def_;
    QFrame* fraLista_;
    QLineEdit* txtBuscar_;
    QTableView* dbgLista_;
    QPushButton* cmdAnterior_;
    QPushButton* cmdSiguiente_;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_;
    ModeloRowSet* modelo_;
    std::shared_ptr<RowSet> filas_;
    // El texto buscable de cada fila ya plegado a minúsculas: la búsqueda no vuelve a la base ni
    // arma textos nuevos por cada tecla, y sigue instantánea con decenas de miles de filas.
    std::vector<QString> plegados_;
    bool copiando_ = false;
};

}  // namespace rvx
