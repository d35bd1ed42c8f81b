#pragma once
// Una pestaña de anexo de la declaración (retenciones o percepciones sufridas): el C.U.I.T. del
// agente, el importe, "&Importar" y la grilla de filas. La carga de filas sigue los pasos de la
// pantalla: búsqueda mientras se escribe, fila nueva al dejar el C.U.I.T., importe al dejar su campo,
// Enter o doble clic para corregir una fila y Supr para borrarla. Cada fila se graba en el momento
// (declaration/anexo.h); la ventana vuelve a calcular los totales con "cambio".
#include <QList>
#include <QWidget>
#include <functional>

#include "declaration/declaracion.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace rvx {

class AnexoDeclaracion : public QWidget {
    Q_OBJECT
public:
    // tipo: kRetencion o kPercepcion. titulo: el de la ventana (para los mensajes).
    AnexoDeclaracion(QChar tipo, const QString& titulo, QWidget* padre = nullptr);

    // El contribuyente y el período de la declaración cargada, con sus filas; cuit vacío: sin declaración.
    void mostrar(Cuit cuit, int periodo, const QList<declaracion::FilaAnexo>& filas);
    void limpiar();
    void habilitar(bool si);
    const QList<declaracion::FilaAnexo>& filas() const { return filas_; }

    // Entradas y salidas de sus campos (las avisa la ventana).
    void entrar(QWidget* campo);
    void salir(QWidget* campo, QWidget* destino);

    QLineEdit* campoCuit() const { return cuit_; }
    QLineEdit* campoImporte() const { return importe_; }
    QTableView* grilla() const { return grilla_; }
    QPushButton* botonImportar() const { return importar_; }

    // Paneles 2 y 3 de la barra de estado de la ventana.
    std::function<void(const QString&)> panel2, panel3;

signals:
    void cambio();  // se agregó, corrigió o borró una fila

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void buscar();
    void salirCuit();
    void salirImporte();
    void editarFila();
    void borrarFila();
    void releer(qint64 ordenActual = 0);
    void mostrarUltimoOrden();
    void llenarModelo();
    bool correr(const QString& etiqueta, const std::function<void()>& accion);

    QChar tipo_;
    QString titulo_;
    QLineEdit* cuit_;
    QLineEdit* importe_;
    QPushButton* importar_;
    QTableView* grilla_;
    QStandardItemModel* modelo_;

    Cuit contribuyente_;
    int periodo_ = 0;
    QList<declaracion::FilaAnexo> filas_;
    Cuit agenteActual_;        // el C.U.I.T. del agente en curso; vacío: ninguno
    qint64 ordenActual_ = 0;   // la fila que recibe el importe
    bool editando_ = false;
    bool avisando_ = false;
};

}  // namespace rvx
