#pragma once
// "Parámetros": la fila de preferencias, con el recargo mensual, el gasto administrativo y los
// módulos que habilitan los menús de la ventana principal.
#include "common/ventanas/dialogo.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace rvx {

class MDIfrmPpal;
struct Preferencias;

class frmp130 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 18;

    // "principal" recibe los módulos en cuanto se guardan; sin ventana principal (nullptr) solo se guarda.
    explicit frmp130(MDIfrmPpal* principal, QWidget* padre = nullptr);

    // false cuando no hay fila de preferencias (ya se avisó): el diálogo no se muestra.
    bool cargado() const { return cargado_; }

public slots:
    int exec() override;
    void setVisible(bool visible) override;

private:
    void armar();
    bool cargar();
    void SeteoValores(const Preferencias& p);
    void mostrarPestana(int indice);
    void actualizar();
    // Lee el importe del campo; si no es un número, lo dice nombrando el campo y le deja el foco.
    bool leerCampo(QLineEdit* campo, const QString& nombre, double& valor);

    MDIfrmPpal* principal_;
    bool cargado_ = false;

    QTabWidget* tabStrip_;
    QFrame* fraPreferencias_[2];
    QLineEdit* txtRec_;
    QLineEdit* txtGtoAdm_;
    QCheckBox* chkIB_;
    QCheckBox* chkAGEN_;
    QCheckBox* chkPCTA_;
    QCheckBox* chkSellos_;
    QPushButton* cmdAct_;
    QPushButton* cmdSalir_;
};

}  // namespace rvx
