#pragma once
// Clientes y proveedores de los agentes: CUIT, nombre y domicilio de cada uno, con la grilla de todos.
// Es el gemelo reducido del padrón de contribuyentes: mismos campos de domicilio y búsquedas, sin
// actividades, teléfono, estación postal ni fila de agente. Las reglas están en register/clientes.h.
#include <QDialog>
#include <memory>

#include "register/clientes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rvx {

class ModeloRowSet;
class RowSet;

class frmp301 : public QDialog {
    Q_OBJECT
public:
    // Modo con que la abre el menú "Clientes/Proveedores": filas de tipo 'I', ayuda 19.
    static const QString kModoClientes;  // "CP"
    static constexpr int kTemaAyuda = 19;

    // El modo lo pone quien abre la ventana, antes de mostrarla. Solo se conoce "CP": el padrón de
    // contribuyentes directos es frmp110, y cualquier otro texto deja la ventana en "CP".
    explicit frmp301(const QString& modo = kModoClientes, QWidget* padre = nullptr);
    ~frmp301() override;

    QString modo() const { return modo_; }

    // Controla nombre, calle y localidad antes de guardar; avisa y lleva el foco al campo que falta.
    bool ValidarTodo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void armar();
    void cambioFoco(QWidget* anterior, QWidget* actual);
    void entrarCuit();
    void salirCuit(QWidget* destino);
    void salirCalle(QWidget* destino);
    void salirLocalidad(QWidget* destino);
    bool teclaGrilla(int tecla, const QString& texto);
    void cargarDesdeGrilla(int fila);
    void enlazarGrilla();

    void agregar();
    void modificar();
    void eliminar();

    void mostrarCliente(const clientes::Cliente& c);
    void mostrarLocalidad(qint64 codigo);
    clientes::Cliente datosPantalla() const;
    void limpiar();
    void habilitarDomicilio(bool si);
    void botones(bool agregar, bool modificarEliminar);
    void errorBase(int numero, const QString& descripcion);

    QString modo_;
    bool ocupado_ = false;  // mientras corre una salida de campo, los cambios de foco que provoca no cuentan
    Cuit cuitAbierto_;
    std::shared_ptr<RowSet> rsCliente_;  // la fila del CUIT ingresado, para agregar, modificar y borrar
    ModeloRowSet* modelo_;

    QLineEdit* MECuit_;
    QLineEdit* TxtRazon_;
    QLineEdit* MECodCalle_;
    QLineEdit* lblCalle_;
    QLineEdit* MENro_;
    QLineEdit* MEPiso_;
    QLineEdit* MEDpto_;
    QLineEdit* TxtBarrio_;
    QLineEdit* MELoca_;
    QLabel* LblLoca_;
    QLabel* lblPostal_;
    QLabel* LblProvincia_;
    QPushButton* CmdAgregar_;
    QPushButton* CmdModificar_;
    QPushButton* CmdEliminar_;
    QPushButton* CmdSalir_;
    QPushButton* CmdAyuda_;
    QTableView* DBGrid1_;
};

}  // namespace rvx
