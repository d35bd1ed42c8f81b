#pragma once
// Clientes y proveedores de los agentes: CUIT, nombre y domicilio de cada uno, con la grilla de todos.
// Es el gemelo reducido del padrón de contribuyentes: mismos campos de domicilio y búsquedas, sin
// actividades, teléfono, estación postal ni fila de agente. Las reglas están en register/clientes.h.
#include <memory>

#include "common/ventanas/dialogo.h"

#include "register/clientes.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace rvx {

class BloqueDomicilio;
class ModeloRowSet;
class RowSet;

class frmp301 : public Dialogo {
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
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    void salirCuit(QWidget* destino);
    bool teclaGrilla(int tecla, const QString& texto);
    void cargarDesdeGrilla(int fila);
    void enlazarGrilla();

    void agregar();
    void modificar();
    void eliminar();

    void mostrarCliente(const clientes::Cliente& c);
    clientes::Cliente datosPantalla() const;
    void limpiar();
    void habilitarDomicilio(bool si);
    void botones(bool agregar, bool modificarEliminar);
    void errorBase(int numero, const QString& descripcion);

    QString modo_;
    Cuit cuitAbierto_;
    std::shared_ptr<RowSet> rsCliente_;  // la fila del CUIT ingresado, para agregar, modificar y borrar
    ModeloRowSet* modelo_;

    QLineEdit* MECuit_;
    QLineEdit* TxtRazon_;
    BloqueDomicilio* domicilio_;
    QPushButton* CmdAgregar_;
    QPushButton* CmdModificar_;
    QPushButton* CmdEliminar_;
    QPushButton* CmdSalir_;
    QPushButton* CmdAyuda_;
    QTableView* DBGrid1_;
};

}  // namespace rvx
