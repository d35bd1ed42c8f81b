#pragma once
// "Cierre de Períodos": el agente borra las retenciones, percepciones y pagos a cuenta de un mes ya
// declarado. Las reglas están en agents/cierre.h.
#include "common/ventanas/dialogo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rvx {

class frmP450 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 11;

    explicit frmP450(QWidget* padre = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    void selectorContribuyentes();
    void aceptar();
    void error(QWidget* campo, const QString& texto, const QString& titulo);

    QLineEdit* msknCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblcRazSoc_ = nullptr;
    QLineEdit* mskAno_ = nullptr;
    QLineEdit* mskMes_ = nullptr;
    QGroupBox* fraTipo_ = nullptr;
    QCheckBox* chkRetenciones_ = nullptr;
    QCheckBox* chkPercepciones_ = nullptr;
    QCheckBox* chkPagos_ = nullptr;
};

}  // namespace rvx
