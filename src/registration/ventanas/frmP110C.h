#pragma once
// Formulario 2268 de cambio de razón social y/o domicilio: el nombre y los dos domicilios guardados del
// contribuyente, escritos encima, grabados y luego impresos. Las reglas están en
// registration/cambiodomicilio.h; aquí, la pantalla y sus teclas.
#include <array>

#include "common/ventanas/dialogo.h"
#include "registration/cambiodomicilio.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rvx {

class BloqueDomicilio;

class frmP110C : public Dialogo {
    Q_OBJECT
public:
    explicit frmP110C(QWidget* padre = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    bool teclaDeVentana(QKeyEvent* tecla);
    void limpiar(bool cuitTambien);
    void habilitarCampos(bool si);
    void salirCuit();
    void selectorContribuyentes();
    inscripcion::DomicilioEscrito escrito(int i) const;
    void actualizar();
    void imprimir();

    QLineEdit* mskCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    QLineEdit* txtNombre_ = nullptr;
    std::array<BloqueDomicilio*, 2> domicilio_{};
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;

    Cuit cuit_;
    QString nombreAnterior_;  // strNomAnt: el nombre guardado que se mostró
    bool encontrado_ = false;
    bool limpiando_ = false;
};

}  // namespace rvx
