#pragma once
// Formulario 2275 de cese total de actividades: la fecha de cese y el domicilio real del contribuyente,
// grabados y luego impresos con sus actividades. Las reglas están en registration/cese.h; aquí, la
// pantalla y sus teclas.
#include "registration/ventanas/formulario.h"
#include "registration/cese.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rvx {

class BloqueDomicilio;
class CampoFecha;

class frmP110d : public FormularioInscripcion {
    Q_OBJECT
public:
    explicit frmP110d(QWidget* padre = nullptr);

protected:
    void salirCampo(QWidget* campo, QWidget* destino) override;
    bool atajo(int tecla) override;
    void selectorContribuyentes() override;
    void actualizar() override;
    void imprimir() override;
    void limpiar(bool cuitTambien) override;

private:
    void armar();
    void habilitarCampos(bool si);
    void salirCuit();

    CampoFecha* fudfCese_ = nullptr;
    QCheckBox* chkLDelRVX2000_ = nullptr;
    BloqueDomicilio* domicilio_ = nullptr;

    Cuit cuit_;
};

}  // namespace rvx
