#pragma once
// A camera played from picture files, for the capture and the postural form: the size it
// delivers, whether it starts and stops, its picture controls, and the frames it sends.
#include "TCaptura.h"

#include <QImage>
#include <QMap>
#include <QString>

#include <memory>

struct EstadoDaCameraFalsa
{
    QSize Formato{320, 240};
    bool AceitaLigar = true;
    bool AceitaDesligar = true;
    bool Ligada = false;
    QSize TamanhoLigado;
    int Ligacoes = 0;
    QList<TControleDeVideo> Controles;
    QMap<int, int> Ajustes; // last value set per control
};

class DispositivoFalso : public TDispositivoDeCaptura
{
public:
    explicit DispositivoFalso(EstadoDaCameraFalsa* estado) : m_estado(estado) {}
    QSize Formato(const QSize&) const override { return m_estado->Formato; }
    bool Ligar(const QSize& tamanho) override
    {
        if (!m_estado->AceitaLigar)
            return false;
        m_estado->Ligada = true;
        m_estado->TamanhoLigado = tamanho;
        ++m_estado->Ligacoes;
        return true;
    }
    bool Desligar() override
    {
        if (!m_estado->AceitaDesligar)
            return false;
        m_estado->Ligada = false;
        return true;
    }
    QList<TControleDeVideo> Controles() const override
    {
        QList<TControleDeVideo> c = m_estado->Controles;
        for (TControleDeVideo& v : c)
            v.Valor = m_estado->Ajustes.value(v.Id, v.Valor);
        return c;
    }
    bool AjustarControle(int id, int valor) override
    {
        m_estado->Ajustes[id] = valor;
        return true;
    }
    // A frame from a picture file.
    void EnviaArquivo(const QString& caminho) { Q_EMIT Quadro(QImage(caminho)); }
    void Envia(const QImage& quadro) { Q_EMIT Quadro(quadro); }
    void EnviaErro(int n, const QString& texto) { Q_EMIT Erro(n, texto); }
    void Para() { Q_EMIT Parou(); }

private:
    EstadoDaCameraFalsa* m_estado;
};

// Hands out one device at a time, or none with a reason.
class FonteFalsa : public TFonteDeCaptura
{
public:
    FonteFalsa(EstadoDaCameraFalsa* estado, Situacao situacao, DispositivoFalso** ultimo)
        : m_estado(estado), m_situacao(situacao), m_ultimo(ultimo)
    {
    }
    std::unique_ptr<TDispositivoDeCaptura> PrimeiroDispositivo(Situacao* motivo) override
    {
        *motivo = m_situacao;
        if (m_situacao != Disponivel)
            return nullptr;
        auto d = std::make_unique<DispositivoFalso>(m_estado);
        *m_ultimo = d.get();
        return d;
    }

private:
    EstadoDaCameraFalsa* m_estado;
    Situacao m_situacao;
    DispositivoFalso** m_ultimo;
};

// Makes the next TCaptura objects (the postural form's included) use a fake camera.
class CameraFalsa
{
public:
    explicit CameraFalsa(TFonteDeCaptura::Situacao situacao = TFonteDeCaptura::Disponivel)
    {
        TCaptura::FabricaDeFontes = [this, situacao] { return std::make_unique<FonteFalsa>(&Estado, situacao, &Dispositivo); };
    }
    ~CameraFalsa() { TCaptura::FabricaDeFontes = nullptr; }
    EstadoDaCameraFalsa Estado;
    DispositivoFalso* Dispositivo = nullptr; // the device handed out last
};
