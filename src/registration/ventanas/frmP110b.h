#pragma once
// Formulario 2267 de altas y bajas de actividades e impuestos: el domicilio real, el régimen ante el
// IVA, un renglón de movimiento y fecha por impuesto y por actividad, su grabación y su impresión. Las
// reglas están en registration/altasbajas.h; aquí, la pantalla y sus teclas.
#include <QList>

#include "registration/altasbajas.h"
#include "registration/ventanas/formulario.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;

namespace rvx {

class BloqueDomicilio;
class CampoFecha;
class SelectorActividades;

class frmP110b : public FormularioInscripcion {
    Q_OBJECT
public:
    explicit frmP110b(QWidget* padre = nullptr);

    SelectorActividades* selectorActividades() const { return selector_; }
    // Lo que se grabaría (y se imprimiría) con la pantalla como está.
    inscripcion::AltasBajas datosPantalla() const;

protected:
    void showEvent(QShowEvent* e) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;
    bool atajo(int tecla) override;
    void selectorContribuyentes() override;
    void actualizar() override;
    void imprimir() override;
    void limpiar(bool cuitTambien) override;

private:
    struct LineaImpuesto {
        inscripcion::RenglonImpuesto renglon;  // código y rótulo; "tiene" es la casilla
        QCheckBox* casilla = nullptr;
        QComboBox* movimiento = nullptr;
        CampoFecha* fecha = nullptr;
    };

    void armar();
    QWidget* armarImpuestos();
    QWidget* armarActividades();
    void salirCuit();
    void mostrar(const inscripcion::AltasBajasLeido& leido);
    void movimientoEmpleados();
    void habilitarEmpleados(bool si);

    BloqueDomicilio* domicilio_ = nullptr;
    QComboBox* cbonTipoIVA_ = nullptr;
    QList<LineaImpuesto> lineas_;
    QLabel* lblQEmpl_ = nullptr;
    QLineEdit* msknQEmpl_ = nullptr;
    SelectorActividades* selector_ = nullptr;
    QList<QComboBox*> cboAltaBajaAct_;
    QList<CampoFecha*> fudAltaBajaAct_;
    QStatusBar* sbr110_ = nullptr;

    qint64 empleadosGuardados_ = 0;
    bool mostrada_ = false;
};

}  // namespace rvx
