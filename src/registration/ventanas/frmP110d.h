#pragma once
// Formulario 2275 de cese total de actividades: la fecha de cese y el domicilio real del contribuyente,
// grabados y luego impresos con sus actividades. Las reglas están en registration/cese.h; aquí, la
// pantalla y sus teclas.
#include "common/ventanas/dialogo.h"
#include "registration/cese.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rvx {

class BloqueDomicilio;
class CampoFecha;

class frmP110d : public Dialogo {
    Q_OBJECT
public:
    explicit frmP110d(QWidget* padre = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    void limpiar(bool cuitTambien);
    void habilitarCampos(bool si);
    void salirCuit();
    void selectorContribuyentes();
    void actualizar();
    void imprimir();

    QLineEdit* mskCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    CampoFecha* fudfCese_ = nullptr;
    QCheckBox* chkLDelRVX2000_ = nullptr;
    BloqueDomicilio* domicilio_ = nullptr;
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;

    Cuit cuit_;
    bool limpiando_ = false;
};

}  // namespace rvx
