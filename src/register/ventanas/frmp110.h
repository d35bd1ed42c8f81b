#pragma once
// Padrón de contribuyentes directos: C.U.I.T., razón social, domicilio legal/fiscal y la lista de
// actividades con sus alícuotas. Las reglas (qué se lee, qué se controla, qué se graba y se borra)
// están en register/contribuyentes.h; aquí, la pantalla y sus teclas.

#include <functional>

#include "common/ventanas/dialogo.h"
#include "register/contribuyentes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace rvx {

class BloqueDomicilio;
class SelectorActividades;

class frmp110 : public Dialogo {
    Q_OBJECT
public:
    explicit frmp110(QWidget* padre = nullptr);

    // Después de un alta se ofrece el formulario de inicio de actividades, que abre quien lo registra
    // (los formularios de inscripción); sin registro no se pregunta.
    using AbrirInicio = std::function<void(QWidget* padre, qint64 cuit)>;
    static void setFormularioInicio(AbrirInicio abrir);

    // Los controles antes de grabar, en su orden: la primera falla se avisa, se muestra su pestaña y
    // se señala su campo. true si se puede grabar.
    bool ValidarTodo();

    SelectorActividades* selectorActividades() const { return selector_; }
    qint64 cuitMostrado() const { return cuit_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    void instalarFiltros();
    bool teclaDeVentana(QKeyEvent* tecla);

    void elegirPestana(int indice);
    void habilitarDomicilio(bool habilitar);
    void habilitarBotones(bool agregar, bool modificarEliminar);
    void limpiar(bool todo);
    void mensajeEstado(const QString& texto);

    void salirCuit();
    void mostrarContribuyente(qint64 cuit);
    void mostrarDatos(const padron::Contribuyente& c);
    void selectorContribuyentes();

    padron::Contribuyente datosPantalla() const;
    bool alicuotasEnOrden();
    void agregar();
    void modificar();
    void eliminar();

    // Arriba.
    QLineEdit* MECuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLineEdit* TxtRazon_ = nullptr;
    QTabWidget* tbs110_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    BloqueDomicilio* domicilio_ = nullptr;
    // Actividades.
    SelectorActividades* selector_ = nullptr;
    // Abajo.
    QPushButton* CmdAgregar_ = nullptr;
    QPushButton* CmdEliminar_ = nullptr;
    QPushButton* CmdModificar_ = nullptr;
    QPushButton* CmdAyuda_ = nullptr;
    QPushButton* CmdSalir_ = nullptr;
    QStatusBar* sbr110_ = nullptr;

    qint64 cuit_ = 0;                 // el C.U.I.T. mostrado (el que graban Agregar, Modificar y Eliminar)
    padron::PeriodosAgente periodos_;  // los períodos de agente guardados, que cada grabación conserva
    bool existe_ = false;             // cuit_ está en el padrón
    bool cuitLeido_ = false;          // lo que se ve es lo leído para cuit_ (y lo que se escribió después)
    bool limpiando_ = false;          // mientras se vacían los campos sus avisos de cambio no cuentan
    bool mostrada_ = false;
};

}  // namespace rvx
