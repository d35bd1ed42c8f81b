#pragma once
// Formulario 2263 de inicio de actividades: datos del contribuyente directo que el padrón no guarda
// (documento, cuenta corriente, inscripción, fecha de inicio, domicilio real, forma jurídica, contrato
// y registro, IVA, impuestos, actividades, contabilidad y socios), su grabación y su impresión. Las
// reglas están en registration/inicioactividades.h; aquí, la pantalla y sus teclas.
#include <array>

#include "registration/ventanas/formulario.h"
#include "registration/inicioactividades.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace rvx {

class BloqueDomicilio;
class CampoFecha;
class SelectorActividades;

class frmp110a : public FormularioInscripcion {
    Q_OBJECT
public:
    explicit frmp110a(QWidget* padre = nullptr);

    // Muestra el contribuyente como al salir del campo C.U.I.T. con ese número (lo usa el padrón
    // después de un alta).
    void mostrarContribuyente(qint64 cuit);

    SelectorActividades* selectorActividades() const { return selector_; }
    // Lo que se grabaría con la pantalla como está.
    inscripcion::InicioActividades datosPantalla() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;
    bool atajo(int tecla) override;
    void selectorContribuyentes() override;
    void actualizar() override;
    void imprimir() override;
    void limpiar(bool cuitTambien) override;

private:
    void armar();
    QWidget* armarFormaJuridica();
    QWidget* armarActividades();
    QWidget* armarSocios();

    void mostrar(const inscripcion::InicioLeido& leido);
    void mostrarLocalidadRegistro();
    void aplicarFormaJuridica();
    void impuestoMarcado(QListWidgetItem* item);
    void aplicarContabilidad();

    void salirCuit();
    void selectorLocalidadRegistro();
    bool salirFecha(QWidget* campo);
    void salirNumeroConBarra(QLineEdit* campo);
    void entrarNumeroConBarra(QLineEdit* campo);

    void senalar(const inscripcion::FallaInicio& falla);

    // Arriba.
    CampoFecha* fudfInicioAct_ = nullptr;
    QComboBox* cbonTipoDocum_ = nullptr;
    QLineEdit* msknDocum_ = nullptr;
    QLineEdit* txtnCtaCte_ = nullptr;
    QLineEdit* txtnInscripcion_ = nullptr;
    // Domicilio.
    BloqueDomicilio* domicilio_ = nullptr;
    // Forma jurídica e impuestos.
    QComboBox* cbonForJuridica_ = nullptr;
    QLineEdit* msknQLocales_ = nullptr;
    QGroupBox* fraContrato_ = nullptr;
    CampoFecha* fudfContSocial_ = nullptr;
    QLineEdit* msknAnoDura_ = nullptr;
    QLineEdit* fudcCierreEjer_ = nullptr;
    QGroupBox* fraRegistro_ = nullptr;
    CampoFecha* fudfInscRegCom_ = nullptr;
    QLineEdit* txtcInscRegCom_ = nullptr;
    QLineEdit* msknLocaRegCom_ = nullptr;
    QPushButton* cmdSeleccionarLocaRegCom_ = nullptr;
    QLabel* lblLocaRegCom_ = nullptr;
    QLabel* postalRegistro_ = nullptr;     // el selector de localidades entrega también estos dos,
    QLabel* provinciaRegistro_ = nullptr;  // que el registro no muestra
    QComboBox* cbonTipoIVA_ = nullptr;
    QListWidget* lstImpuesto_ = nullptr;
    QLabel* lblQEmpl_ = nullptr;
    QLineEdit* msknQEmpl_ = nullptr;
    // Actividades.
    SelectorActividades* selector_ = nullptr;
    QCheckBox* chkLContab_ = nullptr;
    QLabel* lblLugConta_ = nullptr;
    QLineEdit* txtcLugConta_ = nullptr;
    // Socios.
    QWidget* fraSocios_ = nullptr;
    std::array<QLineEdit*, inscripcion::kSocios> txtcAyNSoc_{};
    std::array<QLineEdit*, inscripcion::kSocios> msknCuitSoc_{};
    std::array<QLineEdit*, inscripcion::kSocios> txtcFuncSoc_{};
    std::array<QLineEdit*, inscripcion::kSocios> txtcDomiSoc_{};
    // Abajo.
    QStatusBar* sbr110_ = nullptr;

    bool mostrada_ = false;
};

}  // namespace rvx
