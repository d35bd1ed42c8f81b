#pragma once
// Formulario 2268 de cambio de razón social y/o domicilio: el nombre y los dos domicilios guardados del
// contribuyente, escritos encima, grabados y luego impresos. Las reglas están en
// registration/cambiodomicilio.h; aquí, la pantalla y sus teclas.
#include <array>

#include "registration/ventanas/formulario.h"
#include "registration/cambiodomicilio.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rvx {

class BloqueDomicilio;

class frmP110C : public FormularioInscripcion {
    Q_OBJECT
public:
    explicit frmP110C(QWidget* padre = nullptr);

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
    inscripcion::DomicilioEscrito escrito(int i) const;

    QLineEdit* txtNombre_ = nullptr;
    std::array<BloqueDomicilio*, 2> domicilio_{};

    Cuit cuit_;
    QString nombreAnterior_;  // strNomAnt: el nombre guardado que se mostró
    bool encontrado_ = false;
};

}  // namespace rvx
