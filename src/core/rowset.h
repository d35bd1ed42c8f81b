#pragma once
// Conjunto de filas con cursor: se recorre, se busca y, si quien lo abre lo pidió editable (una tabla
// nombrada, BaseDatos::abrirEdicion o abrirRowSet con el nombre de una tabla), se edita. Una consulta
// escrita en SQL es siempre de solo lectura: no se adivina de su texto si se puede editar.
// Las filas se leen al abrir y en cada "reconsultar"; las ediciones se escriben al actualizar.
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "core/basedatos.h"

namespace rvx {

enum class ModoEdicion { Ninguno, Editando, Agregando };

class RowSet {
public:
    ~RowSet() = default;
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    bool eof() const;
    bool bof() const;
    int cantidad() const { return int(filas_.size()); }
    int posicion() const { return pos_; }  // 0..cantidad-1, o -1 / cantidad fuera de los extremos
    void setPosicion(int p);
    double porcentaje() const;
    void setPorcentaje(double p);

    void primero();
    void siguiente();
    void anterior();
    void ultimo();

    QStringList campos() const { return nombres_; }
    int indiceCampo(const QString& nombre) const;  // -1 si no está
    QVariant campo(const QString& nombre) const;
    QVariant campo(int i) const;
    QVariant operator[](const QString& nombre) const { return campo(nombre); }
    void setCampo(const QString& nombre, const QVariant& valor);
    // El valor guardado de una celda, sin mover el cursor (las grillas leen así); nulo fuera de rango.
    QVariant valor(int fila, int campo) const;
    QVariant valor(int fila, const QString& campo) const { return valor(fila, indiceCampo(campo)); }

    bool actualizable() const { return !tabla_.isEmpty(); }
    const QString& tabla() const { return tabla_; }
    const QStringList& clave() const { return clave_; }  // columnas con que buscarClave identifica una fila
    ModoEdicion modo() const { return modo_; }
    void agregar();
    void editar();
    void actualizar();
    void cancelar();
    void borrar();

    // Criterio: expresión SQL sobre los campos de la fila; los valores van enlazados ("nCuit = ?").
    bool buscarPrimero(const QString& criterio, const QVariantList& valores = {});
    bool buscarSiguiente(const QString& criterio, const QVariantList& valores = {});
    bool buscarAnterior(const QString& criterio, const QVariantList& valores = {});
    bool buscarUltimo(const QString& criterio, const QVariantList& valores = {});
    // Búsqueda "=" sobre la clave (la nombrada al abrir, o el índice PrimaryKey de la tabla) con uno o
    // más de sus valores, en orden.
    bool buscarClave(const QVariantList& valores);
    bool sinCoincidencia() const { return sinCoincidencia_; }

    void reconsultar();
    void cerrar();
    bool abierto() const { return bd_ != nullptr; }
    std::shared_ptr<BaseDatos> baseDatos() const { return bd_; }

    // Igualdad de valores como la entiende el motor al comparar: números por valor, textos sin mayúsculas.
    static bool mismosValores(const QVariant& a, const QVariant& b);

private:
    friend class BaseDatos;
    RowSet(std::shared_ptr<BaseDatos> bd, const QString& fuente, TipoRowSet tipo, const QVariantList& valores);
    RowSet(std::shared_ptr<BaseDatos> bd, const QString& tabla, const QStringList& clave, const QString& condicion,
           const QVariantList& valores);
    void cargar();
    void verificarAbierto() const;
    void verificarFilaActual() const;
    bool buscar(const QString& criterio, const QVariantList& valores, int desde, int paso);
    bool cumple(Sentencia& s, int fila, int desdeValores);

    std::shared_ptr<BaseDatos> bd_;
    QString fuente_;
    QString sql_;
    TipoRowSet tipo_;
    QVariantList valores_;
    QString tabla_;                    // tabla que se actualiza (vacío: solo lectura)
    QStringList clave_;                // columnas de la clave que nombró quien abrió
    QStringList nombres_;              // nombres de los campos visibles
    QStringList origenes_;             // columna de la tabla de cada campo
    std::vector<qint64> idFila_;       // rowid de cada fila (si es actualizable)
    std::vector<QVariantList> filas_;
    int pos_ = -1;
    bool antesDelPrimero_ = true;
    bool borradaActual_ = false;
    ModoEdicion modo_ = ModoEdicion::Ninguno;
    QVariantList bufer_;
    std::vector<bool> tocado_;
    bool sinCoincidencia_ = false;
};

}  // namespace rvx
