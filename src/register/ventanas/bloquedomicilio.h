#pragma once
// Bloque de domicilio: calle (código con su selector y nombre), número, piso, departamento, barrio,
// estación postal y teléfono, localidad (código con su selector) con su nombre, código postal y
// provincia. Lo usan el padrón de contribuyentes, los clientes y proveedores, los formularios de
// inscripción y los agentes: una sola pieza, no una copia por ventana. Las reglas (catálogos, qué se
// guarda, qué se controla) están en register/domicilio.h.
//
// Nombres de los controles: MECodCalle, cmdSeleccionarCalle, lblCalle, MENro, MEPiso, MEDpto,
// TxtBarrio, txtcEstPostalR, txtcTelR, MELoca, cmdSeleccionarLocalidad, LblLoca, lblPostal,
// LblProvincia; los rótulos lblTit*.
#include <QWidget>

#include "register/domicilio.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rvx {

class BloqueDomicilio : public QWidget {
    Q_OBJECT
public:
    struct Opciones {
        bool estacionPostalYTelefono = true;
        // Botones "..." junto a los códigos (el diálogo les da sus atajos de teclado).
        bool botonesSelector = true;
        // Al dejar un código de calle que no está en el catálogo, o una localidad que no está (o en
        // blanco), se abre su selector; sin esto el código pasa a 0 y la calle se escribe a mano.
        bool selectorSiNoEsta = false;
        // Nombres de los controles: los del padrón (arriba); los del domicilio real de los formularios
        // de inscripción (msknCodCalleR, txtcNomCalleR, msknNroDomR, txtcPisoDomR, txtcDeptoDomR,
        // txtcBarrioDomR, txtcEstPostalR, txtcTelR, msknCodLocR, lblcNomLocR, lblnCodPostR,
        // lblcNomProvR); o los de un domicilio del cambio de domicilio, con su índice (mskCodCalle(0),
        // cmdSeleccionarCalle(0), txtCalle(0), mskNroCalle(0), mskPiso(0), mskDepto(0), txtBarrio(0),
        // txtEstafeta(0), txtTelefono(0), mskCodLoc(0), cmdSeleccionarLocalidad(0), lbLocalidad(0),
        // lblPostal(0), lblProvincia(0)).
        enum class Nombres { Padron, DomicilioReal, Cambio };
        Nombres nombres = Nombres::Padron;
        int indice = 0;
    };

    explicit BloqueDomicilio(const Opciones& opciones, QWidget* padre = nullptr);

    // Lo que está en pantalla (códigos en blanco: 0).
    domicilio::Domicilio datos() const;
    // Muestra el domicilio con los datos de su localidad del catálogo.
    void mostrar(const domicilio::Domicilio& d);
    void limpiar();
    // Código de calle, piso, departamento y localidad se escriben solo con un CUIT ingresado.
    void habilitar(bool si);

    // Abren el selector y toman lo elegido.
    void elegirCalle();
    void elegirLocalidad();
    // Toma la calle o la localidad que dejó un selector en el canal de traspaso, si dejó alguna.
    void leerSeleccion();

    QLineEdit* campoCalle() const { return MECodCalle_; }
    QLineEdit* campoNombreCalle() const { return lblCalle_; }
    QLineEdit* campoLocalidad() const { return MELoca_; }
    QWidget* primerCampo() const;
    QWidget* ultimoCampo() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void armar();
    void salirCalle();
    void salirLocalidad();
    void mostrarLocalidad(const std::optional<domicilio::Localidad>& localidad);
    std::optional<domicilio::Localidad> localidadDelCatalogo(qint64 codigo);

    Opciones opciones_;
    QLineEdit* MECodCalle_;
    QPushButton* cmdSeleccionarCalle_ = nullptr;
    QLineEdit* lblCalle_;
    QLineEdit* MENro_;
    QLineEdit* MEPiso_;
    QLineEdit* MEDpto_;
    QLineEdit* TxtBarrio_;
    QLineEdit* txtcEstPostalR_ = nullptr;
    QLineEdit* txtcTelR_ = nullptr;
    QLineEdit* MELoca_;
    QPushButton* cmdSeleccionarLocalidad_ = nullptr;
    QLabel* LblLoca_;
    QLabel* lblPostal_;
    QLabel* LblProvincia_;
};

}  // namespace rvx
